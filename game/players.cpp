// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Registering, listing, loading and saving players: who may play, and when a result is kept, on
// the player folder and the player files of records/.

#include <cerrno>
#include <map>

#include "game/jeu.h"
#include "records/disk.h"
#include "records/errors.h"
#include "records/lock.h"
#include "records/player_file.h"
#include "records/player_io.h"
#include "records/whole_number.h"

namespace calquino {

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
    const PlayerLock lock(disk_, folder, name);
    requireLock(lock);
    // Another computer sharing the folder may have registered the name since it was tested: its
    // file, perhaps with results already, stays as it is.
    if (isExistingFile(disk_, folder + name)) return;
    replaceFile(disk_, folder, name, formatPlayerFile(levelText, {std::string(kTitleLine)}));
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
    state.ligne = lines.levelLine;
    state.niveau = strToInt(lines.levelLine);
    for (const auto& line : lines.history) view.Memo1.Lines.push_back(line);
    if (!lines.history.empty()) state.ligne = lines.history.back();
    state.historyLoadedFrom = state.joueur;
    state.historyLoadedBytes = std::move(bytes);
    view.BitBtn1.Enabled = true;
    view.Form1.Caption = playerCaption();
}

void Jeu::enregistrer(const std::string& name, const std::string& line) {
    if (state.points != 0 && state.joueur != kNoPlayer && state.enregistre != 1) {
        // Never write outside the player folder, whatever text the chooser held.
        if (!isPlainFileName(name)) throw IoError(ioErrorText(ENOTDIR));
        // The history box replaces the file only when it holds this player's history: filled by
        // a successful load of this player, then edited by the pupil, and the file still the one
        // that load read (or that the last save wrote). Otherwise (a failed load, a file that
        // appeared since a load that found none, or a file that another program saved since, on
        // this computer or another one sharing the folder) every line of the file is kept, the
        // lines the pupil typed into the history box since the load follow them, and the result
        // comes last; lines deleted from the box then stay, as the file has them. A file that
        // cannot be read stops the save before anything is written, and so does a level line
        // that is no whole number (not a player file). The player's lock makes the look at the
        // file and its replacement one step for every program sharing the folder; the level
        // line is this program's level.
        const std::string path = state.dossier + name;
        std::vector<std::string> history;
        {
            requirePlayerFolder(disk_, state.dossier);
            const PlayerLock lock(disk_, state.dossier, name);
            requireLock(lock);
            if (!isExistingFile(disk_, path)) {
                history = view.Memo1.Lines;
            } else {
                const std::string bytes = readWholeFile(disk_, path);
                const bool loadedHere = state.historyLoadedFrom == name;
                if (loadedHere && bytes == state.historyLoadedBytes) {
                    history = view.Memo1.Lines;
                } else {
                    PlayerFileLines lines = readPlayerFile(bytes);
                    strToInt(lines.levelLine);
                    history = std::move(lines.history);
                    if (loadedHere)
                        for (std::string& typed : addedLines(
                                 readPlayerFile(state.historyLoadedBytes).history, view.Memo1.Lines))
                            history.push_back(std::move(typed));
                }
            }
            history.push_back(line);
            replaceFile(disk_, state.dossier, name, formatPlayerFile(intToStr(state.niveau), history));
        }
        // The result is in the file from here on: a failed reload must not let it be saved twice.
        state.enregistre = 1;
        chargeinfos();
    }
    state.enregistre = 1;
}

void Jeu::Button5Click() {
    const std::string name = view.Edit2.Text;
    // "null" is the name of no player: its results could never be saved. Names that are not a
    // single plain entry of the player folder would put the file elsewhere.
    const bool refused = name.empty() || name == " " || name == kRegistrationPrompt ||
                         !isPlainFileName(name) || name == kNoPlayer ||
                         isExistingFile(disk_, state.dossier + name);
    if (refused) {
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
