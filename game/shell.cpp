// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/jeu.h"

#include <algorithm>

#include "records/errors.h"
#include "records/player_file.h"
#include "records/player_io.h"
#include "records/whole_number.h"

namespace calquino {

Jeu::Jeu(Environment& env, Disk& disk, const std::string& baseFolder) : env_(env), disk_(disk) {
    state.dossier = playerFolder(baseFolder);
}

void Jeu::FormCreate() {
    Toutdebut();
    env_.randomize(env_.tickCount());
    state.joueur = kNoPlayer;
    // The window is still at its design place here; it is centred only when first shown, so
    // "Normal" later brings it back to the design place, 20 pixels lower.
    state.haut0 = view.Form1.Top + 20;
    state.gauche0 = view.Form1.Left;
    state.largeur0 = view.Form1.Width;
    state.hauteur0 = view.Form1.Height;
    view.Label5.Caption =
        "Nombre de niveaux disponibles : 8 \r Passage au niveau suivant : 10 points minimum.";
}

void Jeu::firstShow() {
    const ScreenSize screen = env_.screenSize();
    view.Form1.Left = std::max(0, (screen.width - view.Form1.Width) / 2);
    view.Form1.Top = std::max(0, (screen.height - view.Form1.Height) / 2);
}

void Jeu::MenuItem4Click() {
    quitter();
}

void Jeu::BitBtn4Click() {
    // The end of the play period has saved already, or kept its result: what waits is kept.
    garderEnAttente();
    stopRequested = true;
}

void Jeu::FormClose() {
    quitter();
}

void Jeu::quitter() {
    try {
        enregistrer(state.joueur, historyLine(state.niveau));
    } catch (const IoError&) {
        // Kept with its pupil (enregistrer): it goes to a pending file below.
    }
    // Should not even a pending file be written, the program goes on, and a later "Quitter"
    // tries again.
    garderEnAttente();
    stopRequested = true;
}

void Jeu::MenuItem2Click() {
    env_.showMessage(
        "Ce logiciel vous est proposé par l'équipe Calquino\r"
        "Contact : voir la rubrique Contact du fichier README.");
}

void Jeu::MenuItem8Click() {
    const ScreenSize screen = env_.screenSize();
    view.Form1.Width = screen.width;
    view.Form1.Height = screen.height;
    view.Form1.Top = 0;
    view.Form1.Left = 0;
}

void Jeu::MenuItem9Click() {
    view.Form1.Width = state.largeur0;
    view.Form1.Height = state.hauteur0;
    view.Form1.Top = state.haut0;
    view.Form1.Left = state.gauche0;
}

std::string Jeu::historyLine(std::int32_t level) {
    return formatResultLine(env_.dateText(), level, state.points);
}

std::string Jeu::playerCaption() const {
    return " Trouver le résoultat d'une somme. Tu es " + state.joueur + " et tu joues au niveau " +
           intToStr(state.niveau) + ".";
}

}  // namespace calquino
