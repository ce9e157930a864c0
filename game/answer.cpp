// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/jeu.h"
#include "game/tables.h"
#include "records/details.h"
#include "records/disk.h"
#include "records/whole_number.h"

namespace calquino {

namespace {

bool mayBeTyped(char32_t key) {
    return key == kBackspaceKey || key == kReturnKey || key == U'.' || (key >= U'0' && key <= U'9');
}
}  // namespace

void Jeu::Edit1KeyPress(char32_t& key) {
    if (!mayBeTyped(key)) key = 0;
    // An Enter in an empty box does nothing; the Enter itself is never discarded.
    if (key == kReturnKey && !view.Edit1.Text.empty()) verifier();
}

void Jeu::BitBtn5Click() {
    if (!view.Edit1.Text.empty()) {
        verifier();
    } else {
        env_.showMessage("Tu n'as rien écrit");
    }
}

void Jeu::verifier() {
    if (state.repondu != 0) return;  // judged already: the pause is running

    // The cards are shown before the text is read, so an answer that is not a number still
    // uncovers them; the problem then stays open for a corrected answer.
    leCache(kCoverLifted, view.Image3);
    leCache(kCoverLifted, view.Image4);
    const std::int32_t answer = strToInt(view.Edit1.Text);

    if (answer == state.somme) {
        if (state.regards <= kPeeksThatScore) {
            state.points = state.points + 1;
            lescore(state.points);
        }
        view.Edit1.Color = kWhite;
        state.attente = 0;
        setInterval(view.Timer3, kPauseAfterRight);
        setEnabled(view.Timer3, true);
    } else {
        view.Edit1.Enabled = false;
        view.Edit1.Color = kPaleGreen;
        view.Label3.Visible = true;
        view.Label2.Visible = true;
        state.attente = 0;
        setInterval(view.Timer3, kPauseAfterWrong);
        setEnabled(view.Timer3, true);
    }
    state.repondu = 1;
    noter(answer == state.somme);
}

void Jeu::noter(bool juste) {
    // Only a player with a player file has a detail file, and the no-player name is no player.
    if (state.joueur == kNoPlayer || !hasPlayerFile(state.joueur)) return;
    const Pair& pair = paires.at(static_cast<std::size_t>(state.tirage));
    const std::int64_t elapsed = env_.monotonicMilliseconds() - shownAt_;
    const DetailLine line{
        env_.dateTimeText(), state.niveau, pair.a,        pair.b,
        view.Edit1.Text,     juste,        state.regards, elapsed < 0 ? 0 : (elapsed + 50) / 100};
    // Written now when the lock is free; otherwise kept, in order, for the next chance: the
    // pupil goes on answering meanwhile.
    heldAnswers_.emplace_back(state.joueur, line);
    writeHeldAnswers(0);
}

void Jeu::Timer3Timer() {
    state.attente = state.attente + 1;
    if (state.attente == kPauseTicks) {
        setEnabled(view.Timer3, false);
        proposer();
        view.Edit1.Enabled = true;
    }
}

}  // namespace calquino
