#include "game/jeu.h"

namespace calquino {

void Jeu::leCache(const std::string& name, Image& cover) {
    if (name == "vide") cover.Picture = "vide";
    if (name == "plein") cover.Picture = "plein";
}

// A leave never takes a peek back; the handlers act whatever the screen.
void Jeu::Image3MouseEnter() {
    leCache("vide", view.Image3);
    state.regards = state.regards + 1;
}

void Jeu::Image3MouseLeave() {
    leCache("plein", view.Image3);
}

void Jeu::Image4MouseEnter() {
    leCache("vide", view.Image4);
    state.regards = state.regards + 1;
}

void Jeu::Image4MouseLeave() {
    leCache("plein", view.Image4);
}

// The bar is drawn over the whole surface, so the score written before is gone.
void Jeu::gaugeProgress(std::int32_t t) {
    view.gauge.t = t;
    view.gauge.score.reset();
}

// The bar shows the seconds of the last clock tick, not n.
void Jeu::lescore(std::int32_t n) {
    gaugeProgress(state.temps);
    view.gauge.score = n;
}

}  // namespace calquino
