#include "game/jeu.h"

#include <filesystem>

namespace calquino {

Jeu::Jeu(Environment& env, Disk& disk, const std::string& baseFolder) : env_(env), disk_(disk) {
    const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
    state.dossier = baseFolder + sep + "Eleves" + sep + "KEMU1" + sep;
}

void Jeu::FormCreate() {
}

void Jeu::firstShow() {
}

void Jeu::MenuItem4Click() {
}

void Jeu::BitBtn4Click() {
}

void Jeu::FormClose() {
}

void Jeu::MenuItem2Click() {
}

void Jeu::MenuItem8Click() {
}

void Jeu::MenuItem9Click() {
}

std::string Jeu::historyLine(std::int32_t level) {
    return {};
}

std::string Jeu::playerCaption() const {
    return {};
}

}  // namespace calquino
