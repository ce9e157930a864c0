// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, quitting with its save, the display modes and the information message.

#include "game/random_source.h"
#include "records/pending.h"
#include "records/player_io.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

using Shell = GameTest;

TEST_F(Shell, FormCreatePreparesTheEntryScreen) {
    // Start-up leaves no player chosen, the random source seeded from the clock, the design
    // geometry remembered for "Normal" and the level information in two lines.
    EXPECT_EQ(jeu.state.joueur, "null");
    EXPECT_EQ(jeu.state.haut0, 25);
    EXPECT_EQ(jeu.state.gauche0, 110);
    EXPECT_EQ(jeu.state.largeur0, 851);
    EXPECT_EQ(jeu.state.hauteur0, 674);
    EXPECT_EQ(jeu.view.Label5.Caption,
              "Nombre de niveaux disponibles : 8 \r Passage au niveau suivant : 10 points minimum.");
    EXPECT_EQ(jeu.view.Label5.Caption.size(), 82u);
    EXPECT_TRUE(std::filesystem::is_directory(jeu.state.dossier));
    EXPECT_TRUE(jeu.view.Entree.Visible);

    RandomSource same;
    same.seed(env.ticks);
    EXPECT_EQ(env.random(1000), same.next(1000));
}

TEST_F(Shell, TheFirstShowCentresTheWindowButNeverOffTheTopLeft) {
    // The window comes up in the middle of the screen; on a small screen it starts at the corner
    // and runs past the edges.
    struct Case {
        ScreenSize screen;
        int left, top;
    };
    for (Case c : {Case{{1024, 768}, 86, 47}, Case{{1280, 1024}, 214, 175}, Case{{1920, 1080}, 534, 203},
                   Case{{800, 600}, 0, 0}}) {
        env.screen = c.screen;
        jeu.view.Form1 = Window{};
        jeu.firstShow();
        EXPECT_EQ(jeu.view.Form1.Left, c.left) << c.screen.width;
        EXPECT_EQ(jeu.view.Form1.Top, c.top) << c.screen.width;
        EXPECT_EQ(jeu.view.Form1.Width, 851);
        EXPECT_EQ(jeu.view.Form1.Height, 674);
    }
}

TEST_F(Shell, PleinEcranThenNormalGivesTheRememberedPlaceNotTheCentredOne) {
    // "Normal" goes back to the design place 20 pixels lower, wherever the window came up.
    env.screen = {1280, 1024};
    jeu.firstShow();
    env.screen = {1024, 768};
    jeu.MenuItem8Click();
    EXPECT_EQ(jeu.view.Form1.Width, 1024);
    EXPECT_EQ(jeu.view.Form1.Height, 768);
    EXPECT_EQ(jeu.view.Form1.Left, 0);
    EXPECT_EQ(jeu.view.Form1.Top, 0);
    jeu.MenuItem9Click();
    jeu.MenuItem9Click();
    EXPECT_EQ(jeu.view.Form1.Width, 851);
    EXPECT_EQ(jeu.view.Form1.Height, 674);
    EXPECT_EQ(jeu.view.Form1.Left, 110);
    EXPECT_EQ(jeu.view.Form1.Top, 25);
}

TEST_F(Shell, DisplayModesLeaveAPlayPeriodRunning) {
    // Changing the display mode touches the geometry only.
    startPlay(3);
    clockTicks(5);
    jeu.MenuItem8Click();
    jeu.MenuItem2Click();
    jeu.MenuItem9Click();
    EXPECT_TRUE(jeu.view.Timer2.Enabled);
    EXPECT_TRUE(jeu.view.Edit1.Enabled);
    EXPECT_EQ(jeu.state.temps, 5);
}

TEST_F(Shell, AProposShowsTheInformationMessage) {
    // The information message is two lines separated by a single carriage return.
    jeu.MenuItem2Click();
    EXPECT_EQ(env.messages,
              (std::vector<std::string>{"calquino: Ce logiciel vous est proposé par l'équipe Calquino\r"
                                        "Contact : voir la rubrique Contact du fichier README."}));
}

TEST_F(Shell, QuitterRightAfterStartUpWritesNothing) {
    // No player is chosen yet, so there is nothing to save.
    jeu.MenuItem4Click();
    EXPECT_TRUE(jeu.stopRequested);
    EXPECT_TRUE(std::filesystem::is_empty(jeu.state.dossier));
}

class ShellWithPlayer : public GameTest {
protected:
    ShellWithPlayer() {
        withPlayers({{"Lou", "*_*\r\n2\r\nTes résultats :\r\n"}});
        choose("Lou");
        jeu.jouer();
        jeu.commenceClick();
    }
    static constexpr char kSavedFour[] =
        "*_*\r\n2\r\nTes résultats :\r\n14/12/2025 -> Niveau 2 : 4 points.\r\n";
    static constexpr char kUnsaved[] = "*_*\r\n2\r\nTes résultats :\r\n";
};

TEST_F(ShellWithPlayer, QuitterAndClosingSaveTheRunningPeriodOnce) {
    // Both ways out of a running period keep its result, at the level being played, exactly
    // once; a period with no point leaves the file alone.
    struct Case {
        const char* name;
        void (Jeu::*quit)();
        std::int32_t points;
        const char* file;
    };
    for (Case c : {Case{"menu", &Jeu::MenuItem4Click, 4, kSavedFour},
                   Case{"close", &Jeu::FormClose, 4, kSavedFour},
                   Case{"menu, no point", &Jeu::MenuItem4Click, 0, kUnsaved},
                   Case{"close, no point", &Jeu::FormClose, 0, kUnsaved}}) {
        withPlayers({{"Lou", kUnsaved}});
        choose("Lou");
        jeu.jouer();
        jeu.commenceClick();
        jeu.stopRequested = false;
        jeu.state.points = c.points;
        (jeu.*c.quit)();
        EXPECT_TRUE(jeu.stopRequested) << c.name;
        EXPECT_EQ(playerBytes("Lou"), c.file) << c.name;
        (jeu.*c.quit)();
        EXPECT_EQ(playerBytes("Lou"), c.file) << c.name << ", twice";
    }
}

TEST_F(ShellWithPlayer, QuitterOnTheEndScreenWritesNothingMore) {
    // The end of the period saved already; neither "Quitter" adds a second line.
    jeu.state.points = 4;
    clockTicks(100);
    const std::string saved = playerBytes("Lou");
    EXPECT_EQ(saved, kSavedFour);
    jeu.MenuItem4Click();
    EXPECT_EQ(playerBytes("Lou"), saved);
    jeu.stopRequested = false;
    jeu.BitBtn4Click();
    EXPECT_TRUE(jeu.stopRequested);
    EXPECT_EQ(playerBytes("Lou"), saved);
}

TEST_F(ShellWithPlayer, QuitterOnTheEndPanelNeverSaves) {
    // The end panel's "Quitter" stops at once, whatever the score holds.
    jeu.state.points = 4;
    jeu.BitBtn4Click();
    EXPECT_TRUE(jeu.stopRequested);
    EXPECT_EQ(playerBytes("Lou"), kUnsaved);
}

TEST_F(Shell, AResultThatCannotBeSavedIsKeptOrTheProgramGoesOn) {
    // When the result cannot be written the program must not end and lose it: it ends once the
    // result waits in a pending file beside the player folder, and goes on (the error shown)
    // when not even that can be written, so that a later "Quitter" tries again.
    for (const bool pendingWritable : {true, false}) {
        SCOPED_TRACE(pendingWritable ? "pending file written" : "no pending file either");
        std::filesystem::remove_all(base.path + "/Eleves");
        std::filesystem::create_directories(playerPath("Lou"));  // a folder where the file should be
        if (!pendingWritable) writeBytes(base.path + "/Eleves/EnAttente", "x");
        for (void (Jeu::*quit)() : {&Jeu::MenuItem4Click, &Jeu::FormClose}) {
            Jeu jeu{env, disk, base.path};
            jeu.FormCreate();
            jeu.state.joueur = "Lou";
            jeu.jouer();
            jeu.commenceClick();
            jeu.state.points = 4;
            if (pendingWritable) {
                EXPECT_NO_THROW((jeu.*quit)());
                EXPECT_TRUE(jeu.stopRequested);
                EXPECT_FALSE(jeu.hasHeld());
            } else {
                EXPECT_THROW((jeu.*quit)(), IoError);
                EXPECT_FALSE(jeu.stopRequested);
                EXPECT_TRUE(jeu.hasHeld());
                EXPECT_EQ(jeu.state.enregistre, 1);
            }
        }
        if (pendingWritable) {
            const std::vector<FoundPendingResults> pending =
                findPendingResults(systemDisk(), playerFolder(base.path), "Lou");
            ASSERT_EQ(pending.size(), 2u);
            EXPECT_EQ(pending[0].results.lines.size(), 1u);
            EXPECT_NE(pending[0].results.lines[0].find(" : 4 points."), std::string::npos);
        }
    }
}

TEST_F(Shell, TheHistoryLineNamesDateLevelAndPoints) {
    // The line is the dated record the pupil reads again on the entry screen.
    jeu.state.points = 1;
    EXPECT_EQ(jeu.historyLine(7), "14/12/2025 -> Niveau 7 : 1 points.");
    env.date = "2025-12-15";
    jeu.state.points = 12;
    EXPECT_EQ(jeu.historyLine(-2), "2025-12-15 -> Niveau -2 : 12 points.");
}

}  // namespace
}  // namespace calquino::testing
