#include "game/jeu.h"

namespace calquino {

void Jeu::proposer() {
}

void Jeu::montrer(std::int32_t index) {
}

void Jeu::Timer1Timer() {
}

}  // namespace calquino
