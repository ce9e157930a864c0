// Registering, listing, loading and saving players: who may play, and when a result is kept, on
// the player folder and the player files of records/.

#include <cerrno>

#include "game/errors.h"
#include "game/jeu.h"
#include "game/whole_number.h"
#include "records/disk.h"
#include "records/player_file.h"
#include "records/player_io.h"

namespace calquino {

namespace {

const char* const kRegistrationPrompt = "Inscrire nouveau joueur ici.";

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

void Jeu::inscrit(const std::string& name, const std::string& levelText, const std::string& folder) {
    if (!isPlainFileName(name)) throw IoError(ioErrorText(ENOTDIR));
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

    const PlayerFileLines lines = readPlayerFile(readWholeFile(disk_, state.dossier + state.joueur));
    state.ligne = lines.levelLine;
    state.niveau = strToInt(lines.levelLine);
    for (const auto& line : lines.history) view.Memo1.Lines.push_back(line);
    if (!lines.history.empty()) state.ligne = lines.history.back();
    state.historyLoadedFrom = state.joueur;
    view.BitBtn1.Enabled = true;
    view.Form1.Caption = playerCaption();
}

void Jeu::enregistrer(const std::string& name, const std::string& line) {
    if (state.points != 0 && state.joueur != kNoPlayer && state.enregistre != 1) {
        // Never write outside the player folder, whatever text the chooser held.
        if (!isPlainFileName(name)) throw IoError(ioErrorText(ENOTDIR));
        // The history box replaces the file only when it holds this player's history: filled by
        // a successful load of this player, then edited by the pupil. After a failed load (or
        // when the file appeared since a load that found none) the file's own lines are kept and
        // the result is added to them; a file that still cannot be read stops the save before
        // anything is written, and so does a level line that is no whole number (not a player
        // file).
        const std::string path = state.dossier + name;
        std::vector<std::string> history;
        if (state.historyLoadedFrom == name || !isExistingFile(disk_, path)) {
            history = view.Memo1.Lines;
        } else {
            PlayerFileLines lines = readPlayerFile(readWholeFile(disk_, path));
            strToInt(lines.levelLine);
            history = std::move(lines.history);
        }
        history.push_back(line);
        replaceFile(disk_, state.dossier, name, formatPlayerFile(intToStr(state.niveau), history));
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
    const bool refused = name.empty() || name == " " || name == kRegistrationPrompt || !isPlainFileName(name) ||
                         name == kNoPlayer || isExistingFile(disk_, state.dossier + name);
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
