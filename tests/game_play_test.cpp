// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The play period: ready screen, the clock, the end screen and the level change, and the menu
// commands that interrupt a period.

#include <climits>

#include "tests/support.h"

namespace calquino::testing {
namespace {

using PlayPeriod = GameTest;

TEST_F(PlayPeriod, JouerPreparesTheReadyScreenAtTheLevel) {
    // The ready screen must show the level's band, a zero score and a stopped clock, and open the
    // way to a new save.
    jeu.state.joueur = "Lou";
    jeu.state.niveau = 3;
    jeu.state.points = 7;
    jeu.state.enregistre = 1;
    jeu.view.BitBtn1.Enabled = true;
    jeu.jouer();

    EXPECT_EQ(jeu.state.mini, 7);
    EXPECT_EQ(jeu.state.maxi, 20);
    EXPECT_EQ(jeu.state.points, 0);
    EXPECT_EQ(jeu.state.temps, 0);
    EXPECT_EQ(jeu.state.enregistre, 0);
    EXPECT_EQ(jeu.view.Form1.Caption,
              " Trouver le résoultat d'une somme. Tu es Lou et tu joues au niveau 3.");
    EXPECT_EQ(jeu.view.gauge.t, 0);
    EXPECT_EQ(jeu.view.gauge.score, 0);
    EXPECT_TRUE(jeu.view.commence.Visible);
    EXPECT_FALSE(jeu.view.Entree.Visible);
    EXPECT_FALSE(jeu.view.BitBtn1.Enabled);
    EXPECT_FALSE(jeu.view.Timer2.Enabled);
}

TEST_F(PlayPeriod, LevelOutsideOneToEightIsClampedAboveAndKeepsTheBandBelow) {
    // A level read from a player file can be anything: above 8 plays level 8, below 1 keeps the
    // band drawn from before (1..8 at start-up) and the caption shows the number as it is.
    struct Case {
        std::int32_t level;
        std::int32_t played;
        std::int32_t mini, maxi;
    };
    for (Case c : {Case{9, 8, 4, 35}, Case{INT32_MAX, 8, 4, 35}, Case{0, 0, 1, 9}, Case{-2, -2, 1, 9}}) {
        FakeEnvironment e;
        Jeu fresh{e, systemDisk(), base.path};
        fresh.state.joueur = "Lou";
        fresh.state.niveau = c.level;
        fresh.jouer();
        EXPECT_EQ(fresh.state.niveau, c.played) << c.level;
        EXPECT_EQ(fresh.state.mini, c.mini) << c.level;
        EXPECT_EQ(fresh.state.maxi, c.maxi) << c.level;
        EXPECT_EQ(fresh.view.Form1.Caption,
                  " Trouver le résoultat d'une somme. Tu es Lou et tu joues au niveau " +
                      std::to_string(c.played) + ".");
    }
}

TEST_F(PlayPeriod, CommencerStartsTheClockAndTheFirstProblem) {
    // "Commencer" is the only way from the ready screen to playing; the first problem must come at
    // once with the answer box open.
    jeu.jouer();
    jeu.commenceClick();
    EXPECT_FALSE(jeu.view.commence.Visible);
    EXPECT_TRUE(jeu.view.BitBtn5.Enabled);
    EXPECT_TRUE(jeu.view.Timer2.Enabled);
    EXPECT_EQ(jeu.view.Timer2.Interval, 1000);
    EXPECT_EQ(jeu.view.Timer2.starts, 1u);
    EXPECT_FALSE(jeu.view.Timer3.Enabled);
    EXPECT_TRUE(jeu.view.Edit1.Enabled);
    EXPECT_EQ(jeu.state.repondu, 0);
    EXPECT_EQ(jeu.view.Image3.Picture, "plein");
}

TEST_F(PlayPeriod, EndsOnTheHundredthTickAfterRedrawingTheGauge) {
    // The period lasts exactly 100 ticks, and the last tick still shows the full bar and the
    // final score behind the end box, with play already stopped.
    startPlay(2);
    jeu.state.points = 4;
    clockTicks(99);
    EXPECT_TRUE(env.messages.empty());
    EXPECT_FALSE(jeu.view.Fini.Visible);
    EXPECT_TRUE(jeu.view.Timer2.Enabled);
    EXPECT_EQ(jeu.view.gauge.t, 99);
    EXPECT_EQ(jeu.view.gauge.score, 4);

    bool checkedInsideBox = false;
    env.whileBoxOpen = [&] {
        checkedInsideBox = true;
        EXPECT_EQ(jeu.view.gauge.t, 100);
        EXPECT_EQ(jeu.view.gauge.score, 4);
        EXPECT_FALSE(jeu.view.Timer2.Enabled);
        EXPECT_FALSE(jeu.view.Timer3.Enabled);
        EXPECT_FALSE(jeu.view.Edit1.Enabled);
        EXPECT_FALSE(jeu.view.BitBtn5.Enabled);
        EXPECT_FALSE(jeu.view.Fini.Visible);
    };
    jeu.Timer2Timer();
    EXPECT_TRUE(checkedInsideBox);
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], "Bravo !: C'est fini pour cette fois.");
    EXPECT_TRUE(jeu.view.Fini.Visible);
    EXPECT_EQ(jeu.state.temps, 100);
}

struct EndCase {
    const char* name;
    std::int32_t level;
    std::int32_t points;
    std::int32_t levelAfter;
    const char* message;
};

class EndOfPeriod : public GameTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfPeriod, AnnouncesTheLevelAndCentresTheMessage) {
    // 10 points is the threshold for moving up, with no upper bound at the end of the period; the
    // message is centred across the end panel, the half pixel dropped.
    const EndCase& c = GetParam();
    startPlay(c.level);
    jeu.state.points = c.points;
    clockTicks(100);
    EXPECT_EQ(jeu.state.niveau, c.levelAfter);
    EXPECT_EQ(jeu.view.Label4.Caption, c.message);
    // The widest line, "Tu ... au niveau N.", is 22 characters: 330 pixels across the end panel.
    EXPECT_EQ(jeu.view.Label4.Left, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, EndOfPeriod,
    ::testing::Values(EndCase{"NinePointsStay", 3, 9, 3, "Pas assez de points.\rTu restes au niveau 3."},
                      EndCase{"TenPointsMoveUp", 3, 10, 4, "Bravo !\rTu passes au niveau 4."},
                      EndCase{"NoPointStays", 1, 0, 1, "Pas assez de points.\rTu restes au niveau 1."},
                      EndCase{"LevelEightGoesToNine", 8, 12, 9, "Bravo !\rTu passes au niveau 9."}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(PlayPeriod, WonByAnsweringRaisesTheLevelAndSavesTheLevelPlayed) {
    // A whole period played through the answer box: ten right answers with their pauses,
    // then the clock runs out; the file keeps the new level and a line naming the level played.
    withPlayers({{"Lou", "*_*\r\n1\r\nTes résultats :\r\n"}});
    choose("Lou");
    jeu.jouer();
    jeu.commenceClick();
    for (int i = 0; i < 10; ++i) {
        jeu.Timer2Timer();
        answerRight();
        pauseTicks(7);
    }
    EXPECT_EQ(jeu.state.points, 10);
    clockTicks(90);

    EXPECT_EQ(jeu.view.Label4.Caption, "Bravo !\rTu passes au niveau 2.");
    EXPECT_EQ(playerBytes("Lou"),
              "*_*\r\n2\r\nTes résultats :\r\n14/12/2025 -> Niveau 1 : 10 points.\r\n");
    EXPECT_EQ(jeu.state.niveau, 2);
    EXPECT_EQ(jeu.state.enregistre, 1);
}

TEST_F(PlayPeriod, LevelNineIsStoredAndTheNextPeriodPlaysLevelEight) {
    // There are eight levels: the file may say 9 after a win at level 8, but "Continuer" plays
    // level 8 again and says so.
    withPlayers({{"Lou", "*_*\r\n8\r\nTes résultats :\r\n"}});
    choose("Lou");
    jeu.jouer();
    jeu.commenceClick();
    jeu.state.points = 11;
    clockTicks(100);
    EXPECT_EQ(jeu.view.Label4.Caption, "Bravo !\rTu passes au niveau 9.");
    EXPECT_EQ(playerBytes("Lou"),
              "*_*\r\n9\r\nTes résultats :\r\n14/12/2025 -> Niveau 8 : 11 points.\r\n");

    jeu.BitBtn2Click();
    EXPECT_FALSE(jeu.view.Fini.Visible);
    EXPECT_TRUE(jeu.view.commence.Visible);
    EXPECT_EQ(jeu.state.niveau, 8);
    EXPECT_EQ(jeu.state.mini, 4);
    EXPECT_EQ(jeu.state.maxi, 35);
    EXPECT_EQ(jeu.view.Form1.Caption,
              " Trouver le résoultat d'une somme. Tu es Lou et tu joues au niveau 8.");
    EXPECT_EQ(jeu.view.gauge.t, 0);
    EXPECT_EQ(jeu.view.gauge.score, 0);
}

TEST_F(PlayPeriod, FailedSaveAtTheEndStopsBeforeTheMessage) {
    // A player file that cannot be written leaves the end half done: play stopped, end panel on
    // show, level already raised, the old message kept, and the result still unsaved.
    std::filesystem::create_directories(playerPath("Lou"));  // a folder where the file should be
    startPlay(2);
    jeu.state.joueur = "Lou";
    jeu.view.Label4.Caption = "before";
    jeu.state.points = 10;
    clockTicks(99);
    EXPECT_THROW(jeu.Timer2Timer(), IoError);
    EXPECT_FALSE(jeu.view.Timer2.Enabled);
    EXPECT_FALSE(jeu.view.Timer3.Enabled);
    EXPECT_TRUE(jeu.view.Fini.Visible);
    EXPECT_EQ(jeu.state.niveau, 3);
    EXPECT_EQ(jeu.view.Label4.Caption, "before");
    // the result is kept with its pupil, to be saved at the next chance
    ASSERT_EQ(jeu.heldResults().size(), 1u);
    EXPECT_EQ(jeu.heldResults()[0].pupil, "Lou");
    EXPECT_EQ(jeu.state.enregistre, 1);
}

TEST_F(PlayPeriod, AutreJoueurGoesBackToTheEntryScreen) {
    // "Autre joueur" leaves the player and the level as they are: another pupil must be chosen.
    startPlay(2);
    clockTicks(100);
    jeu.BitBtn3Click();
    EXPECT_FALSE(jeu.view.Fini.Visible);
    EXPECT_TRUE(jeu.view.Entree.Visible);
    EXPECT_FALSE(jeu.view.Edit1.Enabled);
    EXPECT_FALSE(jeu.view.BitBtn1.Enabled);
    EXPECT_EQ(jeu.state.niveau, 2);
}

TEST_F(PlayPeriod, NiveauPrecedentSavesTheLevelLeftAndPreparesOneLower) {
    // Going down a level mid-period saves the period under the level that was being played and
    // stores the lower level.
    withPlayers({{"Lou", kTitleOnly}});
    choose("Lou");
    jeu.jouer();
    jeu.commenceClick();
    jeu.state.points = 4;
    clockTicks(30);
    jeu.MenuItem5Click();

    EXPECT_EQ(playerBytes("Lou"),
              "*_*\r\n2\r\nTes résultats :\r\n14/12/2025 -> Niveau 3 : 4 points.\r\n");
    EXPECT_EQ(jeu.state.niveau, 2);
    EXPECT_EQ(jeu.state.maxi, 12);
    EXPECT_EQ(jeu.state.points, 0);
    EXPECT_TRUE(jeu.view.commence.Visible);
    EXPECT_FALSE(jeu.view.Timer2.Enabled);
    EXPECT_FALSE(jeu.view.Edit1.Enabled);
    EXPECT_FALSE(jeu.view.BitBtn5.Enabled);
    EXPECT_FALSE(jeu.view.Fini.Visible);
    EXPECT_EQ(jeu.view.Form1.Caption,
              " Trouver le résoultat d'une somme. Tu es Lou et tu joues au niveau 2.");
}

TEST_F(PlayPeriod, NiveauPrecedentAtLevelOneOnlyHidesTheEndPanel) {
    // At level 1 there is nowhere to go down: the end panel goes, and nothing else moves, so the
    // play area stays without a way to start.
    startPlay(1);
    jeu.state.points = 3;
    clockTicks(100);
    const GameState before = jeu.state;
    jeu.MenuItem5Click();
    EXPECT_FALSE(jeu.view.Fini.Visible);
    EXPECT_FALSE(jeu.view.commence.Visible);
    EXPECT_FALSE(jeu.view.Timer2.Enabled);
    EXPECT_FALSE(jeu.view.Edit1.Enabled);
    EXPECT_FALSE(jeu.view.BitBtn5.Enabled);
    EXPECT_EQ(jeu.state.niveau, before.niveau);
    EXPECT_EQ(jeu.state.points, before.points);
    EXPECT_EQ(jeu.state.enregistre, before.enregistre);
}

TEST_F(PlayPeriod, NiveauPrecedentDuringThePauseLetsThePauseDrawOnTheReadyScreen) {
    // The pause timer is not stopped by going down a level: the next problem comes on the ready
    // screen, and an answer given then counts for the coming period.
    startPlay(3);
    answerWrong();
    jeu.MenuItem5Click();
    EXPECT_TRUE(jeu.view.Timer3.Enabled);
    pauseTicks(7);
    EXPECT_TRUE(jeu.view.commence.Visible);
    EXPECT_TRUE(jeu.view.Edit1.Enabled);
    answerRight();
    EXPECT_EQ(jeu.state.points, 1);
    jeu.commenceClick();
    EXPECT_EQ(jeu.state.points, 1);
}

TEST_F(PlayPeriod, ChangerDeJoueurSavesWithTheLevelReached) {
    // Changing player mid-period counts the period as ended: 10 points move the player up at
    // once, fewer keep the level; either way the line names the level that was played.
    struct Case {
        std::int32_t points;
        const char* file;
        std::int32_t niveau;
    };
    for (Case c : {Case{10, "*_*\r\n4\r\nTes résultats :\r\n14/12/2025 -> Niveau 3 : 10 points.\r\n", 4},
                   Case{4, "*_*\r\n3\r\nTes résultats :\r\n14/12/2025 -> Niveau 3 : 4 points.\r\n", 3},
                   Case{0, kTitleOnly, 3}}) {
        withPlayers({{"Lou", kTitleOnly}});
        choose("Lou");
        jeu.jouer();
        jeu.commenceClick();
        jeu.state.points = c.points;
        jeu.MenuItem6Click();
        EXPECT_EQ(playerBytes("Lou"), c.file) << c.points;
        EXPECT_EQ(jeu.state.niveau, c.niveau) << c.points;
        EXPECT_FALSE(jeu.view.Timer2.Enabled);
        EXPECT_FALSE(jeu.view.Timer3.Enabled);
        EXPECT_FALSE(jeu.view.Edit1.Enabled);
        EXPECT_FALSE(jeu.view.BitBtn5.Enabled);
        EXPECT_TRUE(jeu.view.Entree.Visible);
        EXPECT_FALSE(jeu.view.commence.Visible);
        EXPECT_FALSE(jeu.view.Fini.Visible);
    }
}

TEST_F(PlayPeriod, ChangerDeJoueurAfterAWinRaisesTheLevelAgainWithoutSaving) {
    // The score of the last period stays until the next "Jouer", so each change of player on
    // the end screen raises the level once more; the file was written once, at the end.
    withPlayers({{"Lou", kTitleOnly}});
    choose("Lou");
    jeu.jouer();
    jeu.commenceClick();
    jeu.state.points = 10;
    clockTicks(100);
    const std::string saved = playerBytes("Lou");
    jeu.MenuItem6Click();
    EXPECT_EQ(jeu.state.niveau, 5);
    jeu.MenuItem6Click();
    EXPECT_EQ(jeu.state.niveau, 6);
    EXPECT_EQ(playerBytes("Lou"), saved);
}

TEST_F(PlayPeriod, RaisingTheHighestLevelWrapsLikeA32BitNumber) {
    // A player file may hold the highest 32-bit level; raising it must not overflow into
    // undefined behaviour but wrap, as a 32-bit register does.
    jeu.state.niveau = INT32_MAX;
    jeu.state.points = 10;
    jeu.state.enregistre = 1;
    jeu.MenuItem6Click();
    EXPECT_EQ(jeu.state.niveau, INT32_MIN);
}

}  // namespace
}  // namespace calquino::testing
