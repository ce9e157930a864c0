#include "game/jeu.h"

namespace calquino {

void Jeu::Edit1KeyPress(char32_t& key) {
}

void Jeu::BitBtn5Click() {
}

void Jeu::verifier() {
}

void Jeu::Timer3Timer() {
}

}  // namespace calquino
