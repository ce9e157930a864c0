// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "game/jeu.h"
#include "game/tables.h"
#include "game/wrapping.h"
#include "records/whole_number.h"

namespace calquino {

void Jeu::proposer() {
    view.Label3.Visible = false;
    view.Label2.Visible = false;

    // The previous index is always the last of the four recent ones, so at least one draw is made.
    // r takes maxi + 1 values, so the index compteur mod maxi comes up twice as often as the
    // others; compteur moves every 456 ms, and the favoured index with it. Every level offers at
    // least 7 indices and at most 4 are refused, so the loop ends.
    auto& recent = state.dernieres;
    while (std::find(recent.begin(), recent.end(), state.tirage) != recent.end() ||
           state.tirage < state.mini) {
        const std::int32_t r = env_.random(state.maxi + 1);
        // A sum that wrapped below zero is refused by the test above, as any index below mini.
        state.tirage = wrapAdd(r, state.compteur) % state.maxi;
    }

    recent[0] = recent[1];
    recent[1] = recent[2];
    recent[2] = recent[3];
    recent[3] = state.tirage;

    montrer(state.tirage);
    shownAt_ = env_.monotonicMilliseconds();

    view.Edit1.Color = kWhite;
    view.Edit1.Enabled = true;
    view.Edit1.Text.clear();
    env_.focus(&ViewState::Edit1);
    state.regards = 0;
    state.repondu = 0;
}

void Jeu::montrer(std::int32_t index) {
    const Pair& pair = paires.at(static_cast<std::size_t>(index));
    view.Image1.Picture = intToStr(pair.a);
    view.Image2.Picture = intToStr(pair.b);
    leCache(kCoverClosed, view.Image3);
    leCache(kCoverClosed, view.Image4);
    view.Label6.Caption = intToStr(pair.a) + "+" + intToStr(pair.b);
    state.somme = pair.a + pair.b;
    view.Label2.Caption = intToStr(state.somme);
}

void Jeu::Timer1Timer() {
    state.compteur = wrapAdd(state.compteur, 1);
}

}  // namespace calquino
