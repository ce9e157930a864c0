// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of Calquino, on the player records of records/, without any GUI. One object holds the
// whole game: the game state, the view state it drives, and every operation under its own name.
// Each event handler is a method named after the control and the event (BitBtn2Click, Timer2Timer,
// ...); the window and the headless driver call them, then show the view state.
//
// Errors (ConversionError, IoError) leave the running operation at the step that raised them; the
// steps before stay done. The caller reports them in the error box.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/environment.h"
#include "game/view_state.h"
#include "records/details.h"

namespace calquino {

class Disk;

// joueur while no player is chosen.
inline constexpr const char* kNoPlayer = "null";

// The error of a registration whose name differs only by case from a registered pupil's, in a
// folder where both would be one file.
inline constexpr const char* kNameTakenText =
    "Ce nom est déjà inscrit (en majuscules ou en minuscules) : choisis-le dans la liste.";

struct GameState {
    std::int32_t niveau = 1;      // current level; may leave 1..8 until the next leniveau clamps it
    std::int32_t mini = 1;        // lowest index the draw accepts
    std::int32_t maxi = 9;        // the draw works modulo maxi
    std::int32_t compteur = 0;    // +1 on every Timer1 tick, mixed into the draw
    std::int32_t attente = 0;     // Timer3 ticks since the answer was judged
    std::int32_t enregistre = 0;  // 1 once the play period's result went through enregistrer
    std::int32_t repondu = 0;     // 1 once the current problem is judged
    std::int32_t points = 0;
    std::int32_t temps = 0;                   // seconds of the play period, 0..100
    std::array<std::int32_t, 4> dernieres{};  // four most recent indices, oldest first
    std::int32_t tirage = 0;                  // index of the current problem in paires
    std::int32_t somme = 0;                   // the expected answer
    std::int32_t regards = 0;                 // peeks under the covers for the current problem
    std::string joueur;                       // "null" from start-up while no player is chosen

    std::string dossier;  // the player folder, ending with a separator

    // The player whose file filled the history box at the last load, when that load succeeded;
    // empty otherwise; and the bytes of the file that load read. The history box may replace that
    // player's file only while the file still holds those bytes: another program (on this
    // computer or another one sharing the folder) may have saved since.
    std::string historyLoadedFrom;
    std::string historyLoadedBytes;

    // window geometry remembered at start-up for the "Normal" display mode
    std::int32_t haut0 = 0, gauche0 = 0, largeur0 = 0, hauteur0 = 0;
};

// A period's result that could not be saved yet (the share cut off, the lock held by a computer
// that froze): kept with its own pupil, and with the history box as it was then, until a save
// works. Never saved twice, and never into another pupil's file.
struct HeldResult {
    std::string pupil;
    std::int32_t niveau = 1;
    std::vector<std::string> memo;  // the history box when the period ended
    std::string loadedFrom;         // historyLoadedFrom and historyLoadedBytes then
    std::string loadedBytes;
    std::string line;
};

class Jeu {
public:
    // baseFolder is the working folder below which the player folder lies (playerFolder): "." for
    // the program.
    // Defined in game/shell.cpp.
    Jeu(Environment& env, Disk& disk, const std::string& baseFolder = ".");

    GameState state;
    ViewState view;
    bool stopRequested = false;  // set by the two "Quitter" commands and a close request

    // The event handlers are what the program, the headless driver and the tests call; the few
    // inner steps public below them are those that tests and the reliability tools drive on
    // their own. Each group is defined in the file named in its heading.

    // ---- play period and levels: game/play.cpp
    void jouer();
    void commenceClick();
    void Timer2Timer();
    void BitBtn2Click();    // "Continuer"
    void BitBtn3Click();    // "Autre joueur"
    void MenuItem5Click();  // "Niveau précédent"
    void MenuItem6Click();  // "Changer de joueur"

    // ---- problem table and draw: game/draw.cpp
    void proposer();
    void montrer(std::int32_t index);
    void Timer1Timer();

    // ---- answer judging and pause: game/answer.cpp
    // key is the typed character; it is replaced by 0 when it must not be typed.
    void Edit1KeyPress(char32_t& key);
    void BitBtn5Click();  // "Vérifier"
    void Timer3Timer();

    // ---- covers: game/covers_gauge.cpp
    void Image3MouseEnter();
    void Image3MouseLeave();
    void Image4MouseEnter();
    void Image4MouseLeave();

    // ---- player folder, registering, loading and saving: game/players.cpp
    void Toutdebut();
    void chargeinfos();
    void enregistrer(const std::string& name, const std::string& line);
    void Button5Click();  // "Inscrire"
    void Edit2DblClick();
    void ComboBox1Change();
    void BitBtn1Click();  // "Jouer"

    // ---- start-up, quitting, display modes, information: game/shell.cpp
    void FormCreate();
    void firstShow();       // centres the window on the primary screen, as its first show does
    void MenuItem4Click();  // menu "Quitter": saves, then stops
    void BitBtn4Click();    // "Quitter" on the end screen: stops, never saves
    void FormClose();       // a close request from the system: saves, then stops
    void MenuItem2Click();  // "A propos ..."
    void MenuItem8Click();  // "Plein écran"
    void MenuItem9Click();  // "Normal"

    // The history line of the result of a period played at level (formatResultLine).
    std::string historyLine(std::int32_t level);

    // ---- results and answer lines not saved yet: game/players.cpp
    // Whether a result or an answer line waits to be saved.
    bool hasHeld() const { return !held_.empty() || !heldAnswers_.empty(); }
    const std::vector<HeldResult>& heldResults() const { return held_; }
    // Tries again to save what waits, without waiting for a lock held by another program (the
    // window never freezes for it); a lock seen abandoned long enough is taken over. Raises
    // nothing: what still cannot be saved waits for the next try. The program calls it every
    // second while something waits, and every path that leaves a pupil calls it.
    void rattraper();
    // At the end of the program: what still cannot be saved after a last try goes to pending
    // files beside the player folder (records/pending.h), which the next save of that pupil, on
    // any computer, takes in. Raises IoError when even that fails: the program must not end then.
    void garderEnAttente();

private:
    // ---- game/play.cpp
    void leniveau();
    void reinitialiser();

    // ---- game/answer.cpp
    void verifier();
    // Appends the judged answer to the player's detail file. A failure never stops the game: the
    // first of a run is written to standard error, the others nowhere.
    void noter(bool juste);

    // ---- game/covers_gauge.cpp
    void leCache(const std::string& name, Image& cover);
    void gaugeProgress(std::int32_t t);
    void lescore(std::int32_t n);

    // ---- game/players.cpp
    // Whether the name is a plain entry of the player folder that holds a player file there. A
    // text that is no plain file name never reaches the file system.
    bool hasPlayerFile(const std::string& name);
    void inscrit(const std::string& name, const std::string& levelText, const std::string& folder);
    // Saves one result under the pupil's lock, waiting at most that long for it; raises the
    // error of a failure, nothing being written then.
    void saveHeld(const HeldResult& result, int waitMilliseconds);
    void saveUnderLock(const HeldResult& result, int waitMilliseconds);
    // Appends the answer lines that wait, each pupil's in order; 0 or the first failure's errno.
    int writeHeldAnswers(int waitMilliseconds);
    // The two "Quitter" and a close request: the period's result saved or kept, then the stop.
    void quitter();

    // ---- game/shell.cpp
    // The window title that names the player and the level.
    std::string playerCaption() const;

    Environment& env_;
    Disk& disk_;
    std::int64_t shownAt_ = 0;  // the monotonic clock when the problem was shown
    bool detailFailureReported_ = false;
    std::vector<HeldResult> held_;
    std::vector<std::pair<std::string, DetailLine>> heldAnswers_;  // pupil, answer line
};

}  // namespace calquino
