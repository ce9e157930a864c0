#include "game/jeu.h"

namespace calquino {

void Jeu::jouer() {
}

void Jeu::leniveau() {
}

void Jeu::reinitialiser() {
}

void Jeu::commenceClick() {
}

void Jeu::Timer2Timer() {
}

void Jeu::BitBtn2Click() {
}

void Jeu::BitBtn3Click() {
}

void Jeu::MenuItem5Click() {
}

void Jeu::MenuItem6Click() {
}

}  // namespace calquino
