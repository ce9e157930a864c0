// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Registering, listing, loading and saving players: who may play, and when a result is kept, on
// the player folder and the player files of records/.

#include <algorithm>
#include <cerrno>
#include <map>

#include "game/jeu.h"
#include "records/disk.h"
#include "records/errors.h"
#include "records/lock.h"
#include "records/pending.h"
#include "records/platform.h"
#include "records/player_file.h"
#include "records/player_io.h"
#include "records/whole_number.h"

namespace calquino {

namespace {

// Whether the listing of folder holds an entry named exactly name (same bytes, same case).
bool isListedExactly(Disk& disk, const std::string& folder, const std::string& name) {
    std::vector<FolderEntry> entries;
    if (disk.list(folder, entries) != 0) return true;  // cannot tell: taken as the name itself
    return std::any_of(entries.begin(), entries.end(),
                       [&](const FolderEntry& entry) { return entry.name == name; });
}

}  // namespace

void Jeu::Toutdebut() {
    if (!isFolder(disk_, state.dossier)) {
        // Failures are not reported here: the listing below then finds nothing, and the first
        // registration reports the missing folder.
        if (makeFolders(disk_, state.dossier) == 0) disk_.hide(state.dossier);
    }

    view.ComboBox1.Items.clear();
    view.ComboBox1.Text = kChooserPrompt;

    std::vector<FolderEntry> entries;
    if (disk_.list(state.dossier, entries) == 0)
        for (const auto& entry : entries)
            if (!entry.folder) view.ComboBox1.Items.push_back(entry.name);

    // What saves stopped half-way left beside the player folder: never listed, but it would pile
    // up.
    removeStaleTemporaries(disk_, state.dossier);
}

bool Jeu::hasPlayerFile(const std::string& name) {
    return isPlainFileName(name) && isExistingFile(disk_, state.dossier + name);
}

namespace {

// Before a player's lock is taken: a player folder that is missing (its creation at start-up
// failed) stops the save as the player file's own path would, with nothing created beside it.
void requirePlayerFolder(Disk& disk, const std::string& folder) {
    FileInfo info;
    const int err = disk.stat(folder, info);
    if (err == ENOENT || (err == 0 && !info.folder)) throw IoError(ioErrorText(ENOTDIR));
    if (err != 0) throw IoError(ioErrorText(err));
}

// What the error box adds when a result could not be saved: it is not lost.
std::string keptText(const std::string& name) {
    return "Le résultat de " + name +
           " est gardé : il sera enregistré dès que possible, sur cet "
           "ordinateur ou sur un autre.";
}

// When even the pending file cannot be written as the program ends.
std::string notKeptText(const std::string& name) {
    return "Le résultat de " + name +
           " n'a pas pu être gardé : laissez le programme ouvert, il réessaie tout seul.";
}

// Raises the error of a lock that could not be taken: nothing has been written.
void requireLock(const PlayerLock& lock) {
    if (lock.error() != 0) throw IoError(ioErrorText(lock.error()));
}

// The lines of now that were not in before: what the pupil typed into the history box since it
// was filled, in the box's order. Each line of before matches one equal line of now at most, so
// a line typed twice counts once more than the file has it.
std::vector<std::string> addedLines(const std::vector<std::string>& before,
                                    const std::vector<std::string>& now) {
    std::map<std::string, int> left;
    for (const std::string& line : before) ++left[line];
    std::vector<std::string> added;
    for (const std::string& line : now) {
        auto it = left.find(line);
        if (it != left.end() && it->second > 0)
            --it->second;
        else
            added.push_back(line);
    }
    return added;
}

}  // namespace

void Jeu::inscrit(const std::string& name, const std::string& levelText, const std::string& folder) {
    if (!isPlainFileName(name)) throw IoError(ioErrorText(ENOTDIR));
    requirePlayerFolder(disk_, folder);
    PlayerLock lock(disk_, folder, name);
    requireLock(lock);
    // Another computer sharing the folder may have registered the name since it was tested: its
    // file, perhaps with results already, stays as it is.
    if (isExistingFile(disk_, folder + name)) return;
    replaceFile(disk_, folder, name, formatPlayerFile(levelText, {std::string(kTitleLine)}), lock);
}

void Jeu::chargeinfos() {
    view.Memo1.Lines.clear();
    state.historyLoadedFrom.clear();
    state.joueur = view.ComboBox1.Text;

    // A typed text that is not a plain file name is a name without a player file.
    if (!hasPlayerFile(state.joueur)) {
        view.Entree.Caption.clear();
        return;
    }

    std::string bytes = readWholeFile(disk_, state.dossier + state.joueur);
    const PlayerFileLines lines = readPlayerFile(bytes);
    state.niveau = strToInt(lines.levelLine);
    for (const auto& line : lines.history) view.Memo1.Lines.push_back(line);
    state.historyLoadedFrom = state.joueur;
    state.historyLoadedBytes = std::move(bytes);
    view.BitBtn1.Enabled = true;
    view.Form1.Caption = playerCaption();
}

void Jeu::enregistrer(const std::string& name, const std::string& line) {
    if (state.points != 0 && state.joueur != kNoPlayer && state.enregistre != 1) {
        // Never write outside the player folder, whatever text the chooser held.
        if (!isPlainFileName(name)) throw IoError(ioErrorText(ENOTDIR));
        HeldResult result{
            name, state.niveau, view.Memo1.Lines, state.historyLoadedFrom, state.historyLoadedBytes,
            line};
        // The pupil's earlier results that wait go in first.
        rattraper();
        const bool earlierWaits =
            std::any_of(held_.begin(), held_.end(), [&](const HeldResult& r) { return r.pupil == name; });
        try {
            if (earlierWaits) throw IoError(ioErrorText(EBUSY));
            saveHeld(result, kLockWaitMilliseconds);
        } catch (const Error& e) {
            // The result is kept, with its pupil, and saved at the next chance: it is counted as
            // this period's save, so no later save of the period, nor another pupil's, takes it.
            held_.push_back(std::move(result));
            state.enregistre = 1;
            throw IoError(e.message() + "\r" + keptText(name));
        }
        // The result is in the file from here on: a failed reload must not let it be saved twice.
        state.enregistre = 1;
        chargeinfos();
    }
    state.enregistre = 1;
}

void Jeu::saveHeld(const HeldResult& result, int waitMilliseconds) {
    saveUnderLock(result, waitMilliseconds);
    // The pupil's answers still waiting here (the lock was busy when they were given) and those a
    // program could not write before it ended go into the detail file now too, under the lock
    // again (given up above: a program holds one lock at a time), so that a saved period has all
    // its answers beside it.
    std::vector<DetailLine> lines;
    for (const auto& [who, line] : heldAnswers_)
        if (who == result.pupil) lines.push_back(line);
    if (lines.empty() && findPendingAnswers(disk_, state.dossier, result.pupil).empty()) return;
    if (appendDetailLines(disk_, state.dossier, result.pupil, lines, waitMilliseconds) == 0)
        std::erase_if(heldAnswers_, [&](const auto& held) { return held.first == result.pupil; });
}

void Jeu::saveUnderLock(const HeldResult& result, int waitMilliseconds) {
    // The history box replaces the file only when it held this player's history: filled by a
    // successful load of this player, then edited by the pupil, and the file still the one that
    // load read (or that the last save wrote). Otherwise (a failed load, a file that appeared
    // since a load that found none, or a file that another program saved since, on this computer
    // or another one sharing the folder) every line of the file is kept, the lines the pupil typed
    // into the history box since the load follow them, and the result comes last; lines deleted
    // from the box then stay, as the file has them. A file that cannot be read stops the save
    // before anything is written, and so does a level line that is no whole number (not a player
    // file). The player's lock makes the look at the file and its replacement one step for every
    // program sharing the folder; the level line is this program's level. Results that other
    // programs could not save before they ended come before this one.
    const std::string& name = result.pupil;
    const std::string path = state.dossier + name;
    requirePlayerFolder(disk_, state.dossier);
    PlayerLock lock(disk_, state.dossier, name, waitMilliseconds);
    requireLock(lock);
    std::vector<std::string> history;
    if (!isExistingFile(disk_, path)) {
        history = result.memo;
    } else {
        const std::string bytes = readWholeFile(disk_, path);
        const bool loadedHere = result.loadedFrom == name;
        if (loadedHere && bytes == result.loadedBytes) {
            history = result.memo;
        } else {
            PlayerFileLines lines = readPlayerFile(bytes);
            strToInt(lines.levelLine);
            history = std::move(lines.history);
            if (loadedHere)
                for (std::string& typed :
                     addedLines(readPlayerFile(result.loadedBytes).history, result.memo))
                    history.push_back(std::move(typed));
        }
    }
    const std::vector<FoundPendingResults> pending = findPendingResults(disk_, state.dossier, name);
    for (const FoundPendingResults& found : pending)
        for (const std::string& line : found.results.lines) history.push_back(line);
    history.push_back(result.line);
    replaceFile(disk_, state.dossier, name, formatPlayerFile(intToStr(result.niveau), history), lock);
    // Taken in: each pending file goes. (Should this program stop between the rename above and
    // these removals, the next save would take those lines in once more: a result counted twice,
    // never one lost.)
    for (const FoundPendingResults& found : pending) disk_.unlink(found.path);
}

namespace {

// A short wait for the lock while the pupil plays on: a lock is held for milliseconds, and a
// lock held longer is tried again a second later.
constexpr int kBackgroundLockWaitMilliseconds = 100;

}  // namespace

void Jeu::rattraper() {
    std::vector<std::string> stillWaiting;  // a pupil's later results wait behind an earlier one
    for (auto it = held_.begin(); it != held_.end();) {
        if (std::find(stillWaiting.begin(), stillWaiting.end(), it->pupil) == stillWaiting.end()) {
            try {
                saveHeld(*it, kBackgroundLockWaitMilliseconds);
                it = held_.erase(it);
                continue;
            } catch (const std::exception&) {
                stillWaiting.push_back(it->pupil);
            }
        }
        ++it;
    }
    writeHeldAnswers(0);
}

int Jeu::writeHeldAnswers(int waitMilliseconds) {
    while (!heldAnswers_.empty()) {
        const std::string pupil = heldAnswers_.front().first;
        std::vector<DetailLine> lines;
        for (const auto& [who, line] : heldAnswers_)
            if (who == pupil) lines.push_back(line);
        const int err = appendDetailLines(disk_, state.dossier, pupil, lines, waitMilliseconds);
        if (err != 0) {
            if (err != EBUSY && !detailFailureReported_) {
                detailFailureReported_ = true;
                env_.warn("calquino : le détail des réponses ne peut pas être écrit dans « " +
                          detailPath(state.dossier, pupil) + " » : " + ioErrorText(err) +
                          " ; il est gardé et sera écrit plus tard");
            }
            return err;
        }
        std::erase_if(heldAnswers_, [&](const auto& held) { return held.first == pupil; });
    }
    return 0;
}

void Jeu::garderEnAttente() {
    // A last try, with the wait of a save; then the pending files. Should those fail too, the
    // error box names why the save failed.
    std::vector<std::string> stillWaiting;
    std::string cause;
    for (auto it = held_.begin(); it != held_.end();) {
        if (std::find(stillWaiting.begin(), stillWaiting.end(), it->pupil) == stillWaiting.end()) {
            try {
                saveHeld(*it, kLockWaitMilliseconds);
                it = held_.erase(it);
                continue;
            } catch (const std::exception& e) {
                stillWaiting.push_back(it->pupil);
                if (cause.empty()) cause = errorMessage(e);
            }
        }
        ++it;
    }
    writeHeldAnswers(kLockWaitMilliseconds);

    while (!held_.empty()) {
        const std::string pupil = held_.front().pupil;
        PendingResults pending{pupil, held_.front().niveau, {}};
        for (const HeldResult& held : held_) {
            if (held.pupil != pupil) continue;
            // The lines the pupil typed into the history box, then the result.
            const std::vector<std::string> before = held.loadedFrom == pupil
                                                        ? readPlayerFile(held.loadedBytes).history
                                                        : std::vector<std::string>{};
            for (const std::string& typed : addedLines(before, held.memo)) pending.lines.push_back(typed);
            pending.lines.push_back(held.line);
            pending.niveau = held.niveau;
        }
        if (const int err = writePendingResults(disk_, state.dossier, pending))
            throw IoError((cause.empty() ? ioErrorText(err) : cause) + "\r" + notKeptText(pupil));
        std::erase_if(held_, [&](const HeldResult& held) { return held.pupil == pupil; });
    }
    while (!heldAnswers_.empty()) {
        const std::string pupil = heldAnswers_.front().first;
        PendingAnswers pending{pupil, {}};
        for (const auto& [who, line] : heldAnswers_)
            if (who == pupil) pending.lines.push_back(line);
        if (const int err = writePendingAnswers(disk_, state.dossier, pending))
            throw IoError(ioErrorText(err) + "\r" + notKeptText(pupil));
        std::erase_if(heldAnswers_, [&](const auto& held) { return held.first == pupil; });
    }
}

void Jeu::Button5Click() {
    const std::string name = view.Edit2.Text;
    // "null" is the name of no player: its results could never be saved. Names that are not a
    // single plain entry of the player folder would put the file elsewhere.
    const bool blank = name.empty() || name == " " || name == kRegistrationPrompt;
    // A name Windows would change or cannot hold: its player file and its detail file would part.
    if (kWindows && !blank && windowsRefusesName(name)) throw IoError(ioErrorText(ENOTDIR));
    const bool exists = !blank && isPlainFileName(name) && isExistingFile(disk_, state.dossier + name);
    if (exists && !isListedExactly(disk_, state.dossier, name))
        // The folder folds case (Windows, or a share that does on Linux): the file found is
        // another pupil's, whose name differs only by case.
        throw IoError(kNameTakenText);
    if (blank || !isPlainFileName(name) || name == kNoPlayer || exists) {
        view.Entree.Caption = kChooserPrompt;
        return;
    }
    inscrit(name, intToStr(1), state.dossier);
    Toutdebut();
    view.ComboBox1.Text = name;
    chargeinfos();
}

void Jeu::Edit2DblClick() {
    view.Edit2.Text.clear();
    env_.focus(&ViewState::Edit2);
}

void Jeu::ComboBox1Change() {
    chargeinfos();
}

void Jeu::BitBtn1Click() {
    if (hasPlayerFile(state.joueur)) jouer();
}

}  // namespace calquino
