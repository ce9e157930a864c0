// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Judging the answer: the key filter, the peek rule, the feedback and the pause before the next
// problem.

#include "tests/support.h"

namespace calquino::testing {
namespace {

using Answer = GameTest;

TEST_F(Answer, ThePeekRuleScoresUpToTwoPeeks) {
    // Looking under the covers is allowed twice per problem; the third look costs the point but
    // the answer is still right: white box, short pause, no "NON".
    struct Case {
        int peeks;
        std::int32_t scored;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 0}, Case{5, 0}}) {
        startPlay(4);
        jeu.state.points = 6;
        for (int i = 0; i < c.peeks; ++i) {
            jeu.Image3MouseEnter();
            jeu.Image3MouseLeave();
        }
        EXPECT_EQ(jeu.state.regards, c.peeks);
        answerRight();
        EXPECT_EQ(jeu.state.points, 6 + c.scored) << c.peeks << " peeks";
        EXPECT_EQ(jeu.view.gauge.score, c.scored ? std::optional<int>(7) : std::optional<int>(0))
            << c.peeks << " peeks";
        EXPECT_EQ(jeu.view.Edit1.Color, kWhite);
        EXPECT_FALSE(jeu.view.Label3.Visible);
        EXPECT_EQ(jeu.view.Timer3.Interval, 100);
    }
}

TEST_F(Answer, PassingOverBothCoversCountsTwoPeeks) {
    // Each cover lifts while the pointer is on it and closes when it leaves; the leave does not
    // take the peek back.
    startPlay(2);
    jeu.Image3MouseEnter();
    EXPECT_EQ(jeu.view.Image3.Picture, "vide");
    EXPECT_EQ(jeu.view.Image4.Picture, "plein");
    jeu.Image3MouseLeave();
    jeu.Image4MouseEnter();
    EXPECT_EQ(jeu.view.Image3.Picture, "plein");
    EXPECT_EQ(jeu.view.Image4.Picture, "vide");
    jeu.Image4MouseLeave();
    EXPECT_EQ(jeu.view.Image4.Picture, "plein");
    EXPECT_EQ(jeu.state.regards, 2);
}

TEST_F(Answer, RightAnswerScoresAtOnceAndMovesOnAfterSevenShortTicks) {
    // A right answer uncovers the cards, shows the new score without waiting for the clock, and
    // after 7 ticks of 100 ms brings the next problem.
    startPlay(3);
    clockTicks(3);
    const unsigned starts = jeu.view.Timer3.starts;
    answerRight();
    EXPECT_EQ(jeu.view.Image3.Picture, "vide");
    EXPECT_EQ(jeu.view.Image4.Picture, "vide");
    EXPECT_EQ(jeu.state.points, 1);
    EXPECT_EQ(jeu.view.gauge.t, 3);
    EXPECT_EQ(jeu.view.gauge.score, 1);
    EXPECT_TRUE(jeu.view.Edit1.Enabled);
    EXPECT_EQ(jeu.view.Edit1.Text, std::to_string(jeu.state.somme));
    EXPECT_EQ(jeu.state.repondu, 1);
    EXPECT_TRUE(jeu.view.Timer3.Enabled);
    EXPECT_EQ(jeu.view.Timer3.Interval, 100);
    EXPECT_EQ(jeu.view.Timer3.starts, starts + 1);

    const std::int32_t judged = jeu.state.tirage;
    pauseTicks(6);
    EXPECT_EQ(jeu.state.tirage, judged);
    EXPECT_EQ(jeu.state.repondu, 1);
    pauseTicks(1);
    EXPECT_NE(jeu.state.tirage, judged);
    EXPECT_EQ(jeu.state.repondu, 0);
    EXPECT_FALSE(jeu.view.Timer3.Enabled);
    EXPECT_EQ(jeu.view.Edit1.Text, "");
    EXPECT_EQ(jeu.view.Image3.Picture, "plein");
}

TEST_F(Answer, WrongAnswerShowsNonAndTheResultForSevenLongTicks) {
    // A wrong answer shows "NON" and the right result in a locked pale green box for 7 ticks
    // of 400 ms; then a new problem reopens a white, empty box.
    startPlay(3);
    answerWrong();
    EXPECT_EQ(jeu.state.points, 0);
    EXPECT_FALSE(jeu.view.Edit1.Enabled);
    EXPECT_EQ(jeu.view.Edit1.Color, kPaleGreen);
    EXPECT_TRUE(jeu.view.Label3.Visible);
    EXPECT_TRUE(jeu.view.Label2.Visible);
    EXPECT_EQ(jeu.view.Label2.Caption, std::to_string(jeu.state.somme));
    EXPECT_EQ(jeu.view.Image3.Picture, "vide");
    EXPECT_EQ(jeu.view.Timer3.Interval, 400);
    EXPECT_TRUE(jeu.view.Timer3.Enabled);

    pauseTicks(6);
    EXPECT_TRUE(jeu.view.Label3.Visible);
    EXPECT_FALSE(jeu.view.Edit1.Enabled);
    env.focused.clear();
    pauseTicks(1);
    EXPECT_FALSE(jeu.view.Label3.Visible);
    EXPECT_FALSE(jeu.view.Label2.Visible);
    EXPECT_TRUE(jeu.view.Edit1.Enabled);
    EXPECT_EQ(jeu.view.Edit1.Color, kWhite);
    EXPECT_EQ(jeu.view.Edit1.Text, "");
    EXPECT_EQ(env.focused, (std::vector<std::string>{"Edit1"}));
    EXPECT_FALSE(jeu.view.Timer3.Enabled);
}

TEST_F(Answer, LeadingZerosAreIgnored) {
    // "07" is the number 7.
    startPlay(5);
    jeu.montrer(27);  // 3+4
    confirm("07");
    EXPECT_EQ(jeu.state.points, 1);
}

TEST_F(Answer, TheKeyFilterLetsThroughDigitsPointBackspaceAndEnter) {
    // Only what can make a number reaches the box; everything else is dropped before it is typed.
    struct Case {
        char32_t typed;
        char32_t kept;
    };
    startPlay(2);
    for (Case c : {Case{U'0', U'0'}, Case{U'9', U'9'}, Case{U'.', U'.'}, Case{8, 8}, Case{13, 13},
                   Case{U'a', 0}, Case{U' ', 0}, Case{U'-', 0}, Case{U'+', 0}, Case{U'/', 0},
                   Case{U':', 0}, Case{U'é', 0}, Case{27, 0}, Case{10, 0}}) {
        char32_t key = c.typed;
        jeu.Edit1KeyPress(key);
        EXPECT_EQ(key, c.kept) << static_cast<unsigned>(c.typed);
    }
    // The box was empty all along, so not even Enter judged anything.
    EXPECT_EQ(jeu.state.repondu, 0);
    EXPECT_EQ(jeu.view.Image3.Picture, "plein");
}

TEST_F(Answer, EnterJudgesOnlyAFilledBox) {
    // Enter is the pupil's usual way to confirm; with nothing typed it must do nothing at all.
    startPlay(2);
    char32_t enter = kReturnKey;
    jeu.Edit1KeyPress(enter);
    EXPECT_EQ(jeu.state.repondu, 0);
    EXPECT_TRUE(env.messages.empty());
    jeu.view.Edit1.Text = std::to_string(jeu.state.somme);
    jeu.Edit1KeyPress(enter);
    EXPECT_EQ(enter, 13u);
    EXPECT_EQ(jeu.state.repondu, 1);
    EXPECT_EQ(jeu.state.points, 1);
}

TEST_F(Answer, VerifierWithAnEmptyBoxSaysSoAndChangesNothing) {
    // The button, unlike Enter, tells the pupil that nothing was written.
    startPlay(2);
    jeu.BitBtn5Click();
    EXPECT_EQ(env.messages, (std::vector<std::string>{"calquino: Tu n'as rien écrit"}));
    EXPECT_EQ(jeu.state.repondu, 0);
    EXPECT_EQ(jeu.view.Image3.Picture, "plein");
    EXPECT_FALSE(jeu.view.Timer3.Enabled);

    jeu.view.Edit1.Text = std::to_string(jeu.state.somme);
    jeu.BitBtn5Click();
    EXPECT_EQ(jeu.state.points, 1);
    EXPECT_EQ(env.messages.size(), 1u);
}

TEST_F(Answer, ANumberWithAPointIsAnErrorThatLeavesTheProblemOpen) {
    // "." can be typed, so "3." reaches the conversion; the error comes after the covers were
    // lifted and before anything is judged, and the pupil can correct the answer.
    startPlay(2);
    jeu.state.points = 2;
    jeu.view.Edit1.Text = "3.";
    char32_t enter = kReturnKey;
    try {
        jeu.Edit1KeyPress(enter);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"3.\" is an invalid integer");
    }
    EXPECT_EQ(jeu.view.Image3.Picture, "vide");
    EXPECT_EQ(jeu.view.Image4.Picture, "vide");
    EXPECT_EQ(jeu.state.repondu, 0);
    EXPECT_EQ(jeu.state.points, 2);
    EXPECT_EQ(jeu.view.Edit1.Text, "3.");
    EXPECT_TRUE(jeu.view.Edit1.Enabled);
    EXPECT_EQ(jeu.view.Edit1.Color, kWhite);
    EXPECT_FALSE(jeu.view.Timer3.Enabled);

    answerRight();
    EXPECT_EQ(jeu.state.points, 3);
    EXPECT_EQ(jeu.state.repondu, 1);
}

TEST_F(Answer, NothingIsJudgedDuringThePause) {
    // A problem is judged once: Enter or "Vérifier" during the pause change neither the score
    // nor the pause.
    startPlay(2);
    answerRight();
    const unsigned starts = jeu.view.Timer3.starts;
    pauseTicks(3);
    confirm(std::to_string(jeu.state.somme % 9 + 1));
    jeu.BitBtn5Click();
    EXPECT_EQ(jeu.state.points, 1);
    EXPECT_EQ(jeu.view.Edit1.Color, kWhite);
    EXPECT_FALSE(jeu.view.Label3.Visible);
    EXPECT_EQ(jeu.view.Timer3.Interval, 100);
    EXPECT_EQ(jeu.view.Timer3.starts, starts);
    EXPECT_EQ(jeu.state.attente, 3);

    // Emptied during the pause, the box gets the usual remark from the button.
    jeu.view.Edit1.Text.clear();
    jeu.BitBtn5Click();
    EXPECT_EQ(env.messages, (std::vector<std::string>{"calquino: Tu n'as rien écrit"}));
}

TEST_F(Answer, ThePeriodCanEndDuringAPauseLeavingTheWrongAnswerBehind) {
    // The end stops the pause timer, so no problem is drawn; "NON" stays until the next one.
    startPlay(2);
    clockTicks(99);
    answerWrong();
    pauseTicks(2);
    jeu.Timer2Timer();
    EXPECT_FALSE(jeu.view.Timer3.Enabled);
    EXPECT_TRUE(jeu.view.Label3.Visible);
    jeu.BitBtn2Click();
    jeu.commenceClick();
    EXPECT_FALSE(jeu.view.Label3.Visible);
    EXPECT_EQ(jeu.view.Edit1.Color, kWhite);
}

}  // namespace
}  // namespace calquino::testing
