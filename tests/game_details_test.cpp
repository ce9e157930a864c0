// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every judged answer appended to the player's detail file, through the rules' own interface.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "game/tables.h"
#include "records/details.h"
#include "records/errors.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

const std::string kHeader = std::string(kDetailHeader) + "\n";

struct DetailsTest : ::testing::Test, RecordsFixture {
    DetailsTest() {
        jeu.FormCreate();
        registerPlayer("Lou");
    }

    std::string detailFile() const { return eleves() + "Details" + kSep + "Lou.tsv"; }

    void confirm(const std::string& text) {
        jeu.view.Edit1.Text = text;
        char32_t enter = kReturnKey;
        jeu.Edit1KeyPress(enter);
    }
    void peeks(int n) {
        for (int i = 0; i < n; ++i) {
            if (i % 2 == 0) {
                jeu.Image3MouseEnter();
                jeu.Image3MouseLeave();
            } else {
                jeu.Image4MouseEnter();
                jeu.Image4MouseLeave();
            }
        }
    }
    void pause() {
        for (int i = 0; i < 7; ++i) jeu.Timer3Timer();
    }
    // The line the current problem gets for this answer.
    std::string line(const std::string& typed, bool right, int regards,
                     const std::string& seconds) const {
        const Pair& p = paires[static_cast<std::size_t>(jeu.state.tirage)];
        return env.dateTime + "\t" + std::to_string(jeu.state.niveau) + "\t" + std::to_string(p.a) +
               "\t" + std::to_string(p.b) + "\t" + typed + "\t" + (right ? "1" : "0") + "\t" +
               std::to_string(regards) + "\t" + seconds + "\n";
    }
};

TEST_F(DetailsTest, EachJudgedAnswerAppendsOneLineAndThePlayerFileStaysAsItWas) {
    jeu.state.niveau = 3;
    jeu.jouer();
    jeu.commenceClick();
    const std::string playerBytes = fileBytes(playerPath("Lou"));
    EXPECT_FALSE(std::filesystem::exists(detailFile())) << "no answer yet, no file";

    const struct {
        int regards;
        bool right;
        bool leadingZero;
        int milliseconds;
        const char* seconds;
    } answers[] = {
        {0, true, false, 4730, "4.7"},    // rounded to the nearest tenth
        {1, true, true, 649, "0.6"},      // typed "07": written as typed
        {3, true, false, 12350, "12.4"},  // right but no point
        {0, false, false, 50, "0.1"},    {3, false, true, 0, "0.0"},
    };
    std::string expected = kHeader;
    for (const auto& a : answers) {
        SCOPED_TRACE(::testing::Message() << a.regards << " peeks, right " << a.right);
        peeks(a.regards);
        env.milliseconds += a.milliseconds;
        const std::int32_t value = a.right ? jeu.state.somme : jeu.state.somme % 9 + 1;
        const std::string typed = (a.leadingZero ? "0" : "") + std::to_string(value);
        confirm(typed);
        expected += line(typed, a.right, a.regards, a.seconds);
        EXPECT_EQ(fileBytes(detailFile()), expected);
        // Enter and "Vérifier" during the pause are judged no more.
        if (a.right) confirm(typed);
        jeu.BitBtn5Click();
        EXPECT_EQ(fileBytes(detailFile()), expected);
        pause();
    }
    EXPECT_EQ(jeu.state.points, 2);

    // An answer that is not a whole number is not judged, and not written.
    EXPECT_THROW(confirm("3."), ConversionError);
    EXPECT_EQ(fileBytes(detailFile()), expected);

    EXPECT_EQ(fileBytes(playerPath("Lou")), playerBytes);
    EXPECT_EQ(namesIn(kemu1()), std::vector<std::string>{"Lou"});
    EXPECT_TRUE(env.warnings.empty());
}

// A program stopped in the middle of an append leaves a torn last line; the next answer starts a
// line of its own, so the torn answer is the only one lost.
TEST_F(DetailsTest, AfterATornLastLineTheNextAnswerStartsItsOwnLine) {
    jeu.jouer();
    jeu.commenceClick();
    confirm(std::to_string(jeu.state.somme));
    const std::string whole = fileBytes(detailFile());
    ASSERT_EQ(readDetailLines(whole).size(), 1u);
    writeBytes(detailFile(), whole + whole.substr(kHeader.size(), 25));
    pause();
    const std::string next = line(std::to_string(jeu.state.somme), true, 0, "0.0");
    confirm(std::to_string(jeu.state.somme));
    EXPECT_EQ(fileBytes(detailFile()), whole + whole.substr(kHeader.size(), 25) + "\n" + next);
    EXPECT_EQ(readDetailLines(fileBytes(detailFile())).size(), 2u);
    // A file that ends whole gets no empty line.
    pause();
    const std::string third = line(std::to_string(jeu.state.somme), true, 0, "0.0");
    confirm(std::to_string(jeu.state.somme));
    EXPECT_EQ(fileBytes(detailFile()), whole + whole.substr(kHeader.size(), 25) + "\n" + next + third);
}

TEST_F(DetailsTest, ANameWithoutAPlayerFileGetsNoDetailFile) {
    // A name typed into the chooser, then "Niveau précédent" prepares a play period for it.
    jeu.state.niveau = 3;
    choose("Inconnu");
    jeu.MenuItem5Click();
    jeu.commenceClick();
    confirm(std::to_string(jeu.state.somme));
    EXPECT_EQ(jeu.state.repondu, 1);
    EXPECT_FALSE(std::filesystem::exists(base.path + "/Eleves/Details"));
    EXPECT_TRUE(env.warnings.empty());
}

struct Failure {
    const char* name;
    void (*prepare)(DetailsTest&);
    const char* error;
    const char* fileAfter;  // what the detail file holds afterwards, when it is a file
};

class DetailFailureTest : public DetailsTest, public ::testing::WithParamInterface<Failure> {};

// A detail file that cannot be written never stops the game nor shows a box: the answers are judged
// and scored, the period's points are saved, and the failure is told once on standard error.
TEST_P(DetailFailureTest, PlayGoesOnAndTheFailureIsToldOnceAndNoLineIsDropped) {
    const Failure& failure = GetParam();
    jeu.jouer();
    jeu.commenceClick();
    failure.prepare(*this);
    for (int i = 0; i < 3; ++i) {
        confirm(std::to_string(jeu.state.somme));
        pause();
    }
    EXPECT_EQ(jeu.state.points, 3);
    EXPECT_TRUE(env.messages.empty());
    ASSERT_EQ(env.warnings.size(), 1u);
    EXPECT_EQ(env.warnings[0], "calquino : le détail des réponses ne peut pas être écrit dans « " +
                                   detailFile() + " » : " + failure.error +
                                   " ; il est gardé et sera écrit plus tard");
    for (int i = 0; i < 100; ++i) jeu.Timer2Timer();
    EXPECT_NE(fileBytes(playerPath("Lou")).find(" : 3 points.\r\n"), std::string::npos);
    if (failure.fileAfter) {
        const std::string bytes = fileBytes(detailFile());
        EXPECT_EQ(bytes.rfind(kHeader, 0), 0u) << bytes;
        EXPECT_EQ(readDetailLines(bytes).size(), std::stoul(failure.fileAfter)) << bytes;
    } else {
        EXPECT_TRUE(jeu.hasHeld()) << "the answers' lines are kept for a later try";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Details, DetailFailureTest,
    ::testing::Values(
        Failure{"FolderNameTakenByAFile",
                [](DetailsTest& t) { writeBytes(t.base.path + "/Eleves/Details", "x"); },
                "Invalid filename", nullptr},
        Failure{"FileNameTakenByAFolder",
                [](DetailsTest& t) { std::filesystem::create_directories(t.detailFile()); },
                "Access denied", nullptr},
        Failure{"FolderReadOnly",
                [](DetailsTest& t) {
                    for (int n = 1; n <= 3; ++n)
                        t.disk.failAt(Call::Open, t.disk.calls[Call::Open] + n, EACCES);
                },
                "Access denied", "3"},
        // The first line does not go in; the file it started goes, and the next answer starts it
        // again with its header, the first line kept before it.
        Failure{"DiskFullOnce",
                [](DetailsTest& t) { t.disk.failAt(Call::Write, t.disk.calls[Call::Write] + 1, ENOSPC); },
                "Disk Full", "3"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calquino::testing
