#include "game/jeu.h"

namespace calquino {

void Jeu::leCache(const std::string& name, Image& cover) {
}

void Jeu::Image3MouseEnter() {
}

void Jeu::Image3MouseLeave() {
}

void Jeu::Image4MouseEnter() {
}

void Jeu::Image4MouseLeave() {
}

void Jeu::gaugeProgress(std::int32_t t) {
}

void Jeu::lescore(std::int32_t n) {
}

}  // namespace calquino
