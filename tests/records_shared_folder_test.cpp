// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One player folder shared by several computers (a folder on a school server): two programs on
// one folder stand for two computers here. A result saved by one must never be dropped by the
// other, whatever each showed in its history box; the player's lock makes each save one step.

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "records/details.h"
#include "records/errors.h"
#include "records/lock.h"
#include "records/player_io.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kTitle = "Tes r\xC3\xA9sultats :";
const std::string kRegistered = "*_*\r\n1\r\n" + kTitle + "\r\n";

// A second computer: its own program on the same working folder.
struct Computer {
    FakeEnvironment env;
    Jeu jeu;
    explicit Computer(const std::string& base) : jeu(env, systemDisk(), base) { jeu.FormCreate(); }

    void choose(const std::string& name) {
        jeu.view.ComboBox1.Text = name;
        jeu.ComboBox1Change();
    }
    // A play period ended with that many points at the level shown.
    void periodEnds(int points) {
        jeu.jouer();
        jeu.commenceClick();
        jeu.state.points = points;
        jeu.enregistrer(jeu.state.joueur, jeu.historyLine(jeu.state.niveau));
    }
};

std::string line(int points) {
    return "14/12/2025 -> Niveau 1 : " + std::to_string(points) + " points.";
}

std::string thisComputer() {
    std::string computer;
    long long process = 0;
    EXPECT_EQ(systemDisk().whoAmI(computer, process), 0);
    return computer;
}

long long thisProcess() {
    std::string computer;
    long long process = 0;
    EXPECT_EQ(systemDisk().whoAmI(computer, process), 0);
    return process;
}

// A process number that ran on this computer and has ended.
long long endedProcess() {
#ifdef _WIN32
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION child{};
    wchar_t command[] = L"cmd.exe /c exit 0";
    EXPECT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &start, &child));
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    return child.dwProcessId;
#else
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
#endif
}

void makeOld(const std::string& path, int seconds) {
    std::filesystem::last_write_time(
        utf8Path(path), std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

struct SharedPlayerFolder : ::testing::Test {
    TempFolder base;
    Computer a{base.path};
    Computer b{base.path};

    std::string kemu1() const { return base.path + "/Eleves/KEMU1/"; }
    std::string lockOf(const std::string& name) const { return base.path + "/Eleves/Verrous/" + name; }
    std::string lou() const { return fileBytes(kemu1() + "Lou"); }

    SharedPlayerFolder() {
        a.jeu.view.Edit2.Text = "Lou";
        a.jeu.Button5Click();
    }
    void holdLock(const std::string& contents, int ageSeconds = 0) {
        std::filesystem::create_directories(base.path + "/Eleves/Verrous");
        writeBytes(lockOf("Lou"), contents);
        if (ageSeconds) makeOld(lockOf("Lou"), ageSeconds);
    }
};

TEST_F(SharedPlayerFolder, TwoComputersPlayingOnePupilAtOnceBothKeepTheirResult) {
    // A and B both show Lou; B's period ends first with 2 points, then A's with 1: A's history
    // box never saw B's line, yet the file keeps it.
    b.choose("Lou");
    b.periodEnds(2);
    a.periodEnds(1);
    EXPECT_EQ(lou(), kRegistered + line(2) + "\r\n" + line(1) + "\r\n");
    EXPECT_EQ(a.jeu.view.Memo1.Lines, (Lines{kTitle, line(2), line(1)}));
    EXPECT_EQ(a.jeu.state.enregistre, 1);
}

TEST_F(SharedPlayerFolder, PupilChosenInTheMorningAndPlayedElsewhereSinceKeepsEveryResult) {
    // A shows Lou since the morning; Lou plays twice on B; back on A, "Jouer" and a period.
    b.choose("Lou");
    b.periodEnds(3);
    b.jeu.BitBtn2Click();  // "Continuer"
    b.periodEnds(4);
    a.jeu.BitBtn1Click();
    a.periodEnds(5);
    EXPECT_EQ(lou(), kRegistered + line(3) + "\r\n" + line(4) + "\r\n" + line(5) + "\r\n");
    // and B's next save keeps A's line in turn
    b.jeu.BitBtn2Click();
    b.periodEnds(6);
    EXPECT_EQ(lou(),
              kRegistered + line(3) + "\r\n" + line(4) + "\r\n" + line(5) + "\r\n" + line(6) + "\r\n");
}

TEST_F(SharedPlayerFolder, LinesTypedIntoTheHistoryBoxGoAfterTheFilesLines) {
    // A's pupil typed a line and deleted the title in A's box while B saved: every line of the
    // file stays (the title too), the typed line follows them, and A's result comes last.
    a.jeu.view.Memo1.Lines = {"Bravo Lou !"};
    b.choose("Lou");
    b.periodEnds(2);
    a.periodEnds(1);
    EXPECT_EQ(lou(), kRegistered + line(2) + "\r\nBravo Lou !\r\n" + line(1) + "\r\n");
    // with nobody else saving, the box replaces the file as it always did: deleting works again
    a.jeu.view.Memo1.Lines = {kTitle, line(1)};
    a.jeu.BitBtn2Click();
    a.periodEnds(7);
    EXPECT_EQ(lou(), kRegistered + line(1) + "\r\n" + line(7) + "\r\n");
}

TEST_F(SharedPlayerFolder, ResultSavedByAnotherComputerMeanwhileIsKeptWhenTheLevelRises) {
    // The level line is this computer's: the level just reached; the other lines are all kept.
    b.choose("Lou");
    b.periodEnds(2);
    a.jeu.jouer();
    a.jeu.commenceClick();
    a.jeu.state.points = 12;
    for (int t = 0; t < 100; ++t) a.jeu.Timer2Timer();
    EXPECT_EQ(lou(), "*_*\r\n2\r\n" + kTitle + "\r\n" + line(2) + "\r\n" +
                         "14/12/2025 -> Niveau 1 : 12 points.\r\n");
}

TEST_F(SharedPlayerFolder, LockHeldByAnotherComputerStopsTheSaveAfterAboutTwoSecondsAndALaterSaveWorks) {
    // Another computer holds Lou's lock and does not give it up: the save waits at most about
    // two seconds, then fails like any failed save ("Access denied"): nothing written, the
    // result not counted as saved, so "Quitter" tries again.
    holdLock("autre-poste\n4242\n2026-01-05T09:14:03\n");
    a.jeu.jouer();
    a.jeu.commenceClick();
    a.jeu.state.points = 3;
    const auto start = std::chrono::steady_clock::now();
    try {
        a.jeu.enregistrer("Lou", line(3));
        ADD_FAILURE() << "saved";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "Access denied");
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(kLockWaitMilliseconds));
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the window would seem frozen";
    EXPECT_EQ(lou(), kRegistered);
    EXPECT_EQ(a.jeu.state.enregistre, 0);
    EXPECT_EQ(fileBytes(lockOf("Lou")), "autre-poste\n4242\n2026-01-05T09:14:03\n");

    std::filesystem::remove(lockOf("Lou"));  // the other computer is done
    a.jeu.MenuItem4Click();
    EXPECT_EQ(lou(), kRegistered + line(3) + "\r\n");
}

TEST_F(SharedPlayerFolder, LockLeftByAProgramThatStoppedIsTakenOver) {
    // A program killed, or a computer that crashed, while saving leaves its lock: the next save
    // takes it over without waiting when the lock names this computer and a process that has
    // ended (or this very process), and from any computer once it is old enough.
    const std::string me = thisComputer();
    struct Row {
        const char* what;
        std::string contents;
        int age;
    } rows[] = {
        {"this computer, process ended",
         me + "\n" + std::to_string(endedProcess()) + "\n2026-01-05T09:14:03\n", 0},
        {"this very process", me + "\n" + std::to_string(thisProcess()) + "\n2026-01-05T09:14:03\n", 0},
        {"another computer, long ago", "autre-poste\n4242\n2026-01-05T09:14:03\n",
         int(kStaleLockSeconds) + 1},
        {"stopped before it wrote a word", "", int(kStaleLockSeconds) + 1},
    };
    int points = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        holdLock(row.contents, row.age);
        const std::string before = lou();
        const auto start = std::chrono::steady_clock::now();
        a.jeu.BitBtn2Click();
        a.periodEnds(points);
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(kLockWaitMilliseconds));
        EXPECT_EQ(lou(), before + line(points) + "\r\n");
        EXPECT_FALSE(std::filesystem::exists(lockOf("Lou")));
        ++points;
    }
}

TEST_F(SharedPlayerFolder, LockOfAProgramAtWorkOnThisComputerIsWaitedFor) {
    // A lock of a process that runs (here the first process of the system) is not taken over
    // however its time reads, until it is old enough.
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no first process; the Windows disk's tests hold a lock in the name "
                    "of a running saver";
#endif
    holdLock(thisComputer() + "\n1\n2026-01-05T09:14:03\n");
    a.jeu.jouer();
    a.jeu.commenceClick();
    a.jeu.state.points = 3;
    EXPECT_THROW(a.jeu.enregistrer("Lou", line(3)), IoError);
    EXPECT_EQ(lou(), kRegistered);
}

TEST_F(SharedPlayerFolder, LocksAndTemporaryFilesStayOutOfTheChooser) {
    // No pupil can be named like a lock or a temporary file: both lie beside the player folder.
    b.choose("Lou");
    b.periodEnds(2);
    a.jeu.Toutdebut();
    EXPECT_EQ(a.jeu.view.ComboBox1.Items, Lines{"Lou"});
    EXPECT_EQ(namesIn(base.path + "/Eleves"), (Lines{"KEMU1", "Verrous"}));
    EXPECT_EQ(namesIn(base.path + "/Eleves/Verrous"), Lines{});
}

TEST_F(SharedPlayerFolder, DetailLineWaitsForTheLockAndIsNeverWrittenWithoutIt) {
    // Appends from two computers must never mix: while another computer holds the lock past the
    // wait, the answer's line is not written (the game goes on, with one warning); once the lock
    // is free, lines go in whole.
    const DetailLine answer{"2026-01-05T09:14:03", 1, 2, 3, "5", true, 0, 47};
    const std::string detail = base.path + "/Eleves/Details/Lou.tsv";
    ASSERT_EQ(appendDetailLine(systemDisk(), a.jeu.state.dossier, "Lou", answer), 0);
    holdLock("autre-poste\n4242\n2026-01-05T09:14:03\n");
    EXPECT_EQ(appendDetailLine(systemDisk(), a.jeu.state.dossier, "Lou", answer), EBUSY);
    std::filesystem::remove(lockOf("Lou"));
    ASSERT_EQ(appendDetailLine(systemDisk(), a.jeu.state.dossier, "Lou", answer), 0);
    EXPECT_EQ(fileBytes(detail),
              std::string(kDetailHeader) + "\n" + formatDetailLine(answer) + formatDetailLine(answer));
    EXPECT_FALSE(std::filesystem::exists(lockOf("Lou")));
}

TEST(LockFolder, IsBesideThePlayerFolder) {
    EXPECT_EQ(lockFolder("Eleves/KEMU1/"), "Eleves/Verrous/");
    EXPECT_EQ(lockFolder("/ecole/classe/Eleves/KEMU1/"), "/ecole/classe/Eleves/Verrous/");
    EXPECT_EQ(lockFolder("./"), "./../Verrous/");
}

}  // namespace
}  // namespace calquino::testing
