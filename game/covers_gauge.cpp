// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/jeu.h"

namespace calquino {

void Jeu::leCache(const std::string& name, Image& cover) {
    if (name == kCoverLifted) cover.Picture = kCoverLifted;
    if (name == kCoverClosed) cover.Picture = kCoverClosed;
}

// A leave never takes a peek back; the handlers act whatever the screen.
void Jeu::Image3MouseEnter() {
    leCache(kCoverLifted, view.Image3);
    state.regards = state.regards + 1;
}

void Jeu::Image3MouseLeave() {
    leCache(kCoverClosed, view.Image3);
}

void Jeu::Image4MouseEnter() {
    leCache(kCoverLifted, view.Image4);
    state.regards = state.regards + 1;
}

void Jeu::Image4MouseLeave() {
    leCache(kCoverClosed, view.Image4);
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
