/*
 * Gives eight Jeu member functions empty bodies: calling one returns at once, ignores its
 * arguments and changes no state.
 */
#include "game/jeu.h"

namespace calquino {

void Jeu::Toutdebut() {
}

void Jeu::inscrit(const std::string& name, const std::string& levelText, const std::string& folder) {
}

void Jeu::chargeinfos() {
}

void Jeu::enregistrer(const std::string& name, const std::string& line) {
}

void Jeu::Button5Click() {
}

void Jeu::Edit2DblClick() {
}

void Jeu::ComboBox1Change() {
}

void Jeu::BitBtn1Click() {
}

}  // namespace calquino
