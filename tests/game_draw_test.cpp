// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The problem table and the draw of the next problem.

#include <algorithm>
#include <climits>
#include <random>
#include <set>

#include "tests/support.h"

namespace calquino::testing {
namespace {

using Draw = GameTest;

// The level table, written out: each level draws the indices mini..maxi-1 of the problem table.
struct LevelBand {
    std::int32_t level, mini, maxi;
};
constexpr LevelBand kLevelTable[] = {
    {1, 1, 8}, {2, 4, 12}, {3, 7, 20}, {4, 10, 25}, {5, 12, 29}, {6, 16, 32}, {7, 20, 35}, {8, 4, 35},
};

// The problem table, written out: every pair of cards 0..5, in the order the level bands rely on.
struct Problem {
    std::int32_t index;
    const char* left;
    const char* right;
    const char* written;
    std::int32_t sum;
};
constexpr Problem kProblemTable[] = {
    {0, "0", "0", "0+0", 0},  {1, "1", "0", "1+0", 1},  {2, "1", "1", "1+1", 2},
    {3, "0", "1", "0+1", 1},  {4, "2", "0", "2+0", 2},  {5, "0", "2", "0+2", 2},
    {6, "2", "1", "2+1", 3},  {7, "1", "2", "1+2", 3},  {8, "2", "2", "2+2", 4},
    {9, "3", "0", "3+0", 3},  {10, "0", "3", "0+3", 3}, {11, "3", "1", "3+1", 4},
    {12, "1", "3", "1+3", 4}, {13, "3", "2", "3+2", 5}, {14, "2", "3", "2+3", 5},
    {15, "4", "0", "4+0", 4}, {16, "0", "4", "0+4", 4}, {17, "4", "1", "4+1", 5},
    {18, "1", "4", "1+4", 5}, {19, "5", "0", "5+0", 5}, {20, "0", "5", "0+5", 5},
    {21, "3", "3", "3+3", 6}, {22, "4", "2", "4+2", 6}, {23, "2", "4", "2+4", 6},
    {24, "5", "1", "5+1", 6}, {25, "1", "5", "1+5", 6}, {26, "4", "3", "4+3", 7},
    {27, "3", "4", "3+4", 7}, {28, "5", "2", "5+2", 7}, {29, "2", "5", "2+5", 7},
    {30, "4", "4", "4+4", 8}, {31, "5", "3", "5+3", 8}, {32, "3", "5", "3+5", 8},
    {33, "5", "4", "5+4", 9}, {34, "4", "5", "4+5", 9}, {35, "5", "5", "5+5", 10},
};

bool isRecent(const std::array<std::int32_t, 4>& recent, std::int32_t index) {
    return std::find(recent.begin(), recent.end(), index) != recent.end();
}

// Forgets the problems drawn so far, as at start-up, so that scripted draws are not refused.
void clearRecent(Jeu& jeu) {
    jeu.state.dernieres = {0, 0, 0, 0};
    jeu.state.tirage = 0;
}

TEST_F(Draw, EveryLevelDrawsOnlyItsBandAndNeverOneOfTheLastFour) {
    // Each level takes its row of the level table; over many draws the problem must stay in that
    // band, never repeat one of the four before it, and still reach every problem of the band.
    env.randomize(2024);
    std::mt19937 timerTicks(7);
    for (const LevelBand band : kLevelTable) {
        const std::int32_t level = band.level;
        startPlay(level);
        ASSERT_EQ(jeu.state.mini, band.mini) << "level " << level;
        ASSERT_EQ(jeu.state.maxi, band.maxi) << "level " << level;
        std::set<std::int32_t> seen;
        for (int i = 0; i < 600; ++i) {
            for (int t = std::uniform_int_distribution<int>(0, 3)(timerTicks); t > 0; --t) {
                jeu.Timer1Timer();
            }
            const auto before = jeu.state.dernieres;
            jeu.proposer();
            const std::int32_t drawn = jeu.state.tirage;
            ASSERT_GE(drawn, band.mini) << "level " << level;
            ASSERT_LT(drawn, band.maxi) << "level " << level;
            ASSERT_FALSE(isRecent(before, drawn)) << "level " << level;
            ASSERT_EQ(jeu.state.dernieres,
                      (std::array<std::int32_t, 4>{before[1], before[2], before[3], drawn}));
            seen.insert(drawn);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(band.maxi - band.mini)) << "level " << level;
    }
}

TEST_F(Draw, LevelOneOffersOnlyTheThreeProblemsNotAmongTheLastFour) {
    // Level 1 has 7 problems: once four are recent, the choice shrinks to the other three, and
    // the draw keeps asking the random source until it hits one of them.
    startPlay(1);
    clearRecent(jeu);
    env.scripted = {4, 5, 6, 7};  // no timer tick yet, so r is the index itself (mod 8)
    for (int i = 0; i < 4; ++i) jeu.proposer();
    ASSERT_EQ(jeu.state.dernieres, (std::array<std::int32_t, 4>{4, 5, 6, 7}));

    const int callsBefore = env.randomCalls;
    env.scripted = {5, 0, 8, 7, 4, 6, 2};  // refused: 5 recent, 0 below the band, 8 is 0, 7, 4, 6
    jeu.proposer();
    EXPECT_EQ(jeu.state.tirage, 2);
    EXPECT_EQ(env.randomCalls - callsBefore, 7);

    env.randomize(99);
    for (int i = 0; i < 200; ++i) {
        const auto before = jeu.state.dernieres;
        jeu.proposer();
        std::set<std::int32_t> others{1, 2, 3, 4, 5, 6, 7};
        for (std::int32_t r : before) others.erase(r);
        ASSERT_EQ(others.size(), 3u);
        ASSERT_TRUE(others.count(jeu.state.tirage)) << jeu.state.tirage;
    }
}

TEST_F(Draw, RecentProblemsStillCountAfterALevelChange) {
    // The recent indices run on across levels: the problems just played at level 1 are refused
    // at level 2 where its band holds them.
    startPlay(1);
    clearRecent(jeu);
    env.scripted = {4, 5, 6, 7};
    for (int i = 0; i < 4; ++i) jeu.proposer();

    env.scripted = {7, 6, 5, 4, 8};
    startPlay(2);  // band 4..11, draws modulo 12
    EXPECT_EQ(jeu.state.tirage, 8);
    EXPECT_TRUE(env.scripted.empty());
    EXPECT_EQ(jeu.state.dernieres, (std::array<std::int32_t, 4>{5, 6, 7, 8}));
}

// An environment that remembers the range each random number was asked in.
class RangeRecordingEnvironment : public FakeEnvironment {
public:
    std::vector<int> ranges;
    int random(int n) override {
        ranges.push_back(n);
        return FakeEnvironment::random(n);
    }
};

TEST(FirstDraw, AfterStartUpComesFromTheLevelAndFillsTheLastRecentPlace) {
    // At start-up the current and recent problems are all 0, which no level offers, so the first
    // problem needs at least one draw; each draw asks for one of maxi + 1 numbers.
    RangeRecordingEnvironment env;
    TempFolder base;
    Jeu jeu{env, systemDisk(), base.path};
    jeu.FormCreate();
    env.scripted = {0, 8, 3};  // 0 and 8 (mod 8) are index 0, below the band
    jeu.jouer();
    jeu.commenceClick();
    EXPECT_EQ(jeu.state.tirage, 3);
    EXPECT_EQ(jeu.state.dernieres, (std::array<std::int32_t, 4>{0, 0, 0, 3}));
    EXPECT_EQ(env.ranges, (std::vector<int>{9, 9, 9}));
}

TEST_F(Draw, TheTimerCounterShiftsTheDraw) {
    // The counter of the 456 ms timer is added to the random number, so the favoured index moves
    // with time; the highest random number, maxi itself, is possible.
    startPlay(1);
    clearRecent(jeu);
    for (int i = 0; i < 13; ++i) jeu.Timer1Timer();
    EXPECT_EQ(jeu.state.compteur, 13);
    env.scripted = {8};  // (8 + 13) mod 8
    jeu.proposer();
    EXPECT_EQ(jeu.state.tirage, 5);
}

TEST_F(Draw, ACounterThatWrappedBelowZeroIsRefusedNotUsed) {
    // After the counter wraps, the sum turns negative; such a draw must be refused like any index
    // below the band and never reach the problem table.
    startPlay(1);
    clearRecent(jeu);
    jeu.state.compteur = INT32_MAX - 2;
    // 4 and 3 take the sum past the highest 32-bit number, to -7 and 0 after the modulo;
    // 0 gives (2^31 - 3) mod 8 = 5.
    env.scripted = {4, 3, 0};
    jeu.proposer();
    EXPECT_EQ(jeu.state.tirage, 5);
    EXPECT_TRUE(env.scripted.empty());
}

TEST_F(Draw, MontrerShowsTheCardsUnderClosedCoversAndSetsTheSum) {
    // Every problem of the table: the cards and the written sum put the left card first, the
    // result label is ready for a wrong answer, and both covers close whatever they were.
    for (const Problem& p : kProblemTable) {
        SCOPED_TRACE(p.index);
        jeu.view.Image3.Picture = "vide";
        jeu.view.Image4.Picture = "vide";
        jeu.montrer(p.index);
        EXPECT_EQ(jeu.view.Image1.Picture, p.left);
        EXPECT_EQ(jeu.view.Image2.Picture, p.right);
        EXPECT_EQ(jeu.view.Image3.Picture, "plein");
        EXPECT_EQ(jeu.view.Image4.Picture, "plein");
        EXPECT_EQ(jeu.view.Label6.Caption, p.written);
        EXPECT_EQ(jeu.state.somme, p.sum);
        EXPECT_EQ(jeu.view.Label2.Caption, std::to_string(p.sum));
    }
}

TEST_F(Draw, ANewProblemClearsWhatAWrongAnswerLeft) {
    // "NON", the result and the pale green box belong to the judged problem only; the new one
    // opens a white, empty box and asks for the focus.
    startPlay(2);
    answerWrong();
    jeu.state.regards = 2;
    env.focused.clear();
    jeu.proposer();
    EXPECT_FALSE(jeu.view.Label3.Visible);
    EXPECT_FALSE(jeu.view.Label2.Visible);
    EXPECT_EQ(jeu.view.Edit1.Color, kWhite);
    EXPECT_TRUE(jeu.view.Edit1.Enabled);
    EXPECT_EQ(jeu.view.Edit1.Text, "");
    EXPECT_EQ(env.focused, (std::vector<std::string>{"Edit1"}));
    EXPECT_EQ(jeu.state.regards, 0);
    EXPECT_EQ(jeu.state.repondu, 0);
}

}  // namespace
}  // namespace calquino::testing
