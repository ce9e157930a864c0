// The problem table and the draw of the next problem.

#include <algorithm>
#include <climits>
#include <random>
#include <set>

#include "game/tables.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

using Draw = GameTest;

bool isRecent(const std::array<std::int32_t, 4>& recent, std::int32_t index) {
    return std::find(recent.begin(), recent.end(), index) != recent.end();
}

// Forgets the problems drawn so far, as at start-up, so that scripted draws are not refused.
void clearRecent(Jeu& jeu) {
    jeu.state.dernieres = {0, 0, 0, 0};
    jeu.state.tirage = 0;
}

TEST_F(Draw, EveryLevelDrawsOnlyItsBandAndNeverOneOfTheLastFour) {
    // Over many draws at each level the problem must stay in the level's band, never repeat one
    // of the four before it, and still reach every problem of the band.
    env.randomize(2024);
    std::mt19937 timerTicks(7);
    for (std::int32_t level = 1; level <= 8; ++level) {
        startPlay(level);
        const LevelRow band = kLevels[static_cast<std::size_t>(level - 1)];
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

struct ShownCase {
    std::int32_t index;
    const char* left;
    const char* right;
    const char* written;
    std::int32_t sum;
};

TEST_F(Draw, MontrerShowsTheCardsUnderClosedCoversAndSetsTheSum) {
    // The written sum always puts the left card first; the result label is ready for a wrong
    // answer; both covers close whatever they were.
    for (ShownCase c : {ShownCase{7, "1", "2", "1+2", 3}, ShownCase{6, "2", "1", "2+1", 3},
                        ShownCase{27, "3", "4", "3+4", 7}, ShownCase{19, "5", "0", "5+0", 5},
                        ShownCase{34, "4", "5", "4+5", 9}}) {
        jeu.view.Image3.Picture = "vide";
        jeu.view.Image4.Picture = "vide";
        jeu.montrer(c.index);
        EXPECT_EQ(jeu.view.Image1.Picture, c.left) << c.index;
        EXPECT_EQ(jeu.view.Image2.Picture, c.right) << c.index;
        EXPECT_EQ(jeu.view.Image3.Picture, "plein");
        EXPECT_EQ(jeu.view.Image4.Picture, "plein");
        EXPECT_EQ(jeu.view.Label6.Caption, c.written);
        EXPECT_EQ(jeu.state.somme, c.sum);
        EXPECT_EQ(jeu.view.Label2.Caption, std::to_string(c.sum));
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
