// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/jeu.h"
#include "game/tables.h"
#include "game/wrapping.h"
#include "records/whole_number.h"

namespace calquino {

void Jeu::jouer() {
    // A result that waits to be saved gets its chance before a new period.
    rattraper();
    setEnabled(view.Timer2, false);
    leniveau();
    view.commence.Visible = true;
    view.Entree.Visible = false;
    view.BitBtn1.Enabled = false;
    state.enregistre = 0;
}

void Jeu::leniveau() {
    if (state.niveau > kMaxLevel) state.niveau = kMaxLevel;
    // A level below 1 can only come from a player file; the band drawn from stays as it was.
    if (state.niveau >= 1) {
        const LevelRow& row = kLevels[static_cast<std::size_t>(state.niveau - 1)];
        state.mini = row.mini;
        state.maxi = row.maxi;
    }
    reinitialiser();
}

void Jeu::reinitialiser() {
    view.Form1.Caption = playerCaption();
    state.points = 0;
    state.temps = 0;
    gaugeProgress(0);
    lescore(0);
}

void Jeu::commenceClick() {
    view.commence.Visible = false;
    state.enregistre = 0;
    view.BitBtn5.Enabled = true;
    setEnabled(view.Timer2, true);
    setEnabled(view.Timer3, false);
    proposer();
}

void Jeu::Timer2Timer() {
    state.temps = state.temps + 1;
    // The last tick redraws the gauge too, so the full bar and the final score are on show
    // behind the end box.
    gaugeProgress(state.temps);
    lescore(state.points);
    if (state.temps != kPeriodTicks) return;

    setEnabled(view.Timer2, false);
    setEnabled(view.Timer3, false);
    view.Edit1.Enabled = false;
    view.BitBtn5.Enabled = false;
    env_.message("Bravo !", "C'est fini pour cette fois.");
    view.Fini.Visible = true;

    std::string caption;
    if (state.points >= kLevelUpPoints) {
        // No upper bound here: level 8 goes to 9 and the next jouer brings it back to 8.
        state.niveau = wrapAdd(state.niveau, 1);
        enregistrer(state.joueur, historyLine(wrapAdd(state.niveau, -1)));
        caption = "Bravo !\rTu passes au niveau " + intToStr(state.niveau) + ".";
    } else {
        enregistrer(state.joueur, historyLine(state.niveau));
        caption = "Pas assez de points.\rTu restes au niveau " + intToStr(state.niveau) + ".";
    }
    view.Label4.Caption = caption;
    view.Label4.Left = centredInFini(env_.label4Width(caption));
}

void Jeu::BitBtn2Click() {
    view.Fini.Visible = false;
    jouer();
}

void Jeu::BitBtn3Click() {
    rattraper();
    view.Fini.Visible = false;
    view.Entree.Visible = true;
    view.Edit1.Enabled = false;
}

void Jeu::MenuItem5Click() {
    if (state.niveau > 1) {
        state.niveau = state.niveau - 1;
        view.Edit1.Enabled = false;
        view.BitBtn5.Enabled = false;
        // the line names the level that was being played
        enregistrer(state.joueur, historyLine(state.niveau + 1));
        jouer();
    }
    view.Fini.Visible = false;
}

void Jeu::MenuItem6Click() {
    setEnabled(view.Timer2, false);
    setEnabled(view.Timer3, false);
    view.Edit1.Enabled = false;
    view.BitBtn5.Enabled = false;
    // points still holds the last period's score until the next jouer, so every further change
    // of player before then raises the level once more (the save is blocked after the first).
    if (state.points >= kLevelUpPoints) {
        state.niveau = wrapAdd(state.niveau, 1);
        enregistrer(state.joueur, historyLine(wrapAdd(state.niveau, -1)));
    } else {
        enregistrer(state.joueur, historyLine(state.niveau));
    }
    view.Fini.Visible = false;
    view.Entree.Visible = true;
    view.Edit1.Enabled = false;
    view.commence.Visible = false;
}

}  // namespace calquino
