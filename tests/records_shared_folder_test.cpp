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
#include <functional>
#include <memory>

#include "game/tables.h"
#include "records/details.h"
#include "records/errors.h"
#include "records/lock.h"
#include "records/pending.h"
#include "records/player_io.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kTitle = "Tes r\xC3\xA9sultats :";
const std::string kRegistered = "*_*\r\n1\r\n" + kTitle + "\r\n";

// A second computer: its own program on the same working folder. The computers of a test share
// one clock, which moves only while a lock waits.
struct Computer {
    FakeEnvironment env;
    FailingDisk disk;
    Jeu jeu;
    Computer(const std::string& base, SteppingClock& clock) : disk(&clock), jeu(env, disk, base) {
        jeu.FormCreate();
    }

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
    SteppingClock clock;
    FailingDisk disk{&clock};  // a third program's, on the same clock
    Computer a{base.path, clock};
    Computer b{base.path, clock};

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

// A lock held by another program now: four lines, the last its token.
const std::string kHeldLock = "autre-poste\n4242\n2026-01-05T09:14:03\n0123456789abcdef\n";
// The temporary file of the save under way under that lock.
const std::string kHeldLockSave = ".calquino-autre-poste-4242-0123456789abcdef.tmp";

TEST_F(SharedPlayerFolder, LockHeldByAnotherComputerKeepsTheResultUntilItIsFree) {
    // Another computer holds Lou's lock and does not give it up: the save waits at most about
    // two seconds, then says so; the result is kept with Lou, and saved once the lock is free.
    holdLock(kHeldLock);
    a.jeu.jouer();
    a.jeu.commenceClick();
    a.jeu.state.points = 3;
    const long long start = clock.now;
    try {
        a.jeu.enregistrer("Lou", line(3));
        ADD_FAILURE() << "saved";
    } catch (const IoError& e) {
        EXPECT_EQ(causeOf(e), "Access denied");
    }
    EXPECT_GE(clock.now - start, kLockWaitMilliseconds);
    EXPECT_LT(clock.now - start, 30'000) << "the window would seem frozen";
    EXPECT_EQ(lou(), kRegistered);
    EXPECT_EQ(a.jeu.heldResults().size(), 1u);
    EXPECT_EQ(fileBytes(lockOf("Lou")), kHeldLock);

    a.jeu.rattraper();  // still held: tried without waiting
    EXPECT_EQ(lou(), kRegistered);
    std::filesystem::remove(lockOf("Lou"));  // the other computer is done
    a.jeu.rattraper();
    EXPECT_EQ(lou(), kRegistered + line(3) + "\r\n");
    EXPECT_FALSE(a.jeu.hasHeld());
    a.jeu.MenuItem4Click();  // saves nothing more
    EXPECT_EQ(lou(), kRegistered + line(3) + "\r\n");
}

TEST_F(SharedPlayerFolder, LockIsTakenOverOnceSeenUnchangedLongEnoughWhateverItsTimesAndNames) {
    // Whether a lock is abandoned is judged by this program's own clock alone: the time of the
    // file on the server (another computer's clock, ahead or behind) and the names in it
    // (computers cloned from one disk image share them) say nothing.
    const std::string me = thisComputer();
    struct Row {
        const char* what;
        std::string contents;
        int age;  // the file's time, seconds before now (negative: in the future)
    } rows[] = {
        {"another computer, its clock 2 h behind", kHeldLock, -7200},
        {"another computer, its clock 2 h ahead", kHeldLock, 7200},
        {"a clone: this computer's name, a process that ended",
         me + "\n" + std::to_string(endedProcess()) + "\n2026-01-05T09:14:03\nfedcba9876543210\n", 0},
        {"a clone: this computer's name and this very process number",
         me + "\n" + std::to_string(thisProcess()) + "\n2026-01-05T09:14:03\n1111222233334444\n", 0},
        {"stopped before it wrote a word", "", 0},
        {"a lock without a token", "autre-poste\n4242\n2026-01-05T09:14:03\n", 0},
    };
    int points = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        holdLock(row.contents);
        if (row.age) makeOld(lockOf("Lou"), row.age);
        writeBytes(base.path + "/Eleves/" + kHeldLockSave, "*_*\r\n1\r\n");
        const std::string before = lou();
        a.jeu.BitBtn2Click();
        const long long firstSeen = clock.now;
        EXPECT_THROW(a.periodEnds(points), IoError);  // two seconds of the lock's clock: too soon
        EXPECT_EQ(lou(), before);
        // a try lasts at most a little over 100 ms of that clock
        clock.now = firstSeen + kStaleLockSeconds * 1000 - 200;
        a.jeu.rattraper();
        EXPECT_EQ(lou(), before) << "taken over before it was seen unchanged long enough";
        clock.now = firstSeen + kStaleLockSeconds * 1000;
        a.jeu.rattraper();
        EXPECT_EQ(lou(), before + line(points) + "\r\n");
        EXPECT_FALSE(std::filesystem::exists(lockOf("Lou")));
        // the save its program may still have under way can never land now
        EXPECT_EQ(std::filesystem::exists(base.path + "/Eleves/" + kHeldLockSave),
                  row.contents != kHeldLock);
        std::filesystem::remove(base.path + "/Eleves/" + kHeldLockSave);
        ++points;
    }
}

TEST_F(SharedPlayerFolder, LockOfAnEndedProcessOfThisVeryMachineIsTakenOverAtOnce) {
    // A program killed on this computer: the next save here need not wait, since the lock names
    // a process of this boot and process namespace (which no clone or container shares) that has
    // ended, or this very process. Any other scope waits.
    const std::string scope = systemDisk().processScope();
    if (scope.empty()) GTEST_SKIP() << "this system gives no scope for its process numbers";
    const std::string me = thisComputer();
    struct Row {
        std::string process;
        std::string scope;
        bool atOnce;
    } rows[] = {{std::to_string(endedProcess()), scope, true},
                {std::to_string(thisProcess()), scope, true},
                {std::to_string(endedProcess()), scope + "x", false},
                {std::to_string(thisProcess()), "", false}};
    int points = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.process + " in " + row.scope);
        holdLock(me + "\n" + row.process + "\n2026-01-05T09:14:03\n00000000000000ab\n" + row.scope +
                 "\n");
        const std::string before = lou();
        a.jeu.BitBtn2Click();
        if (row.atOnce) {
            EXPECT_NO_THROW(a.periodEnds(points));
            EXPECT_EQ(lou(), before + line(points) + "\r\n");
        } else {
            EXPECT_THROW(a.periodEnds(points), IoError);
            EXPECT_EQ(lou(), before);
            std::filesystem::remove(lockOf("Lou"));
            a.jeu.rattraper();
        }
        ++points;
    }
}

TEST_F(SharedPlayerFolder, LockThatKeepsChangingIsNeverTakenOver) {
    // Programs at work take and give up the lock again and again: each lock is new.
    a.jeu.jouer();
    a.jeu.commenceClick();
    a.jeu.state.points = 3;
    holdLock(kHeldLock);
    EXPECT_THROW(a.jeu.enregistrer("Lou", line(3)), IoError);
    for (int i = 0; i < 5; ++i) {
        clock.now += 9000;
        holdLock("autre-poste\n4242\n2026-01-05T09:14:03\n000000000000000" + std::to_string(i) + "\n");
        a.jeu.rattraper();
        EXPECT_EQ(lou(), kRegistered);
    }
}

TEST_F(SharedPlayerFolder, ProgramFrozenWhileItHeldTheLockNeverPutsBackAnOldFile) {
    // A took Lou's lock, read the file, wrote its temporary file, then froze (a laptop's lid
    // closed) for longer than the takeover time; B took the lock over and saved. When A wakes up,
    // whether it looks at its lock first or goes straight to the rename, B's result stays, and A
    // never gives up the lock that B holds now.
    clock.step = kStaleLockSeconds * 1000 + 1;
    b.choose("Lou");
    auto frozen = std::make_unique<PlayerLock>(disk, a.jeu.state.dossier, "Lou");
    ASSERT_EQ(frozen->error(), 0);
    writeBytes(frozen->temporaryPath(), kRegistered + line(9) + "\r\n");

    b.periodEnds(2);  // waits, sees the lock unchanged, takes it over
    EXPECT_EQ(lou(), kRegistered + line(2) + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(frozen->temporaryPath()));
    EXPECT_EQ(disk.rename(frozen->temporaryPath(), a.jeu.state.dossier + "Lou"), ENOENT);
    EXPECT_EQ(frozen->stillHeld(), ENOLCK);
    EXPECT_THROW(replaceFile(disk, a.jeu.state.dossier, "Lou", kRegistered + line(9) + "\r\n", *frozen),
                 IoError);
    EXPECT_EQ(lou(), kRegistered + line(2) + "\r\n");

    // B holds the lock again when A gives its own up: B's stays
    PlayerLock taken(disk, b.jeu.state.dossier, "Lou");
    ASSERT_EQ(taken.error(), 0);
    const std::string held = fileBytes(lockOf("Lou"));
    frozen.reset();
    EXPECT_EQ(fileBytes(lockOf("Lou")), held);
    EXPECT_EQ(taken.stillHeld(), 0);
}

TEST_F(SharedPlayerFolder, ResultNotSavedIsKeptWithItsPupilOnEveryPath) {
    // Lou's period ends while another computer holds Lou's lock: the result waits. Whatever the
    // pupil does next, it lands once, in Lou's file, and never in Zoé's.
    b.jeu.view.Edit2.Text = "Zoé";
    b.jeu.Button5Click();
    const std::string zoe = fileBytes(kemu1() + "Zoé");
    const std::string kept = "Le r\xC3\xA9sultat de Lou est gard\xC3\xA9";
    struct Row {
        const char* what;
        std::function<void(Computer&)> path;
        bool lockFreeFirst;  // the other computer gives the lock up before the path
    } rows[] = {
        {"Continuer", [](Computer& c) { c.jeu.BitBtn2Click(); }, true},
        {"Autre joueur, Zoé chosen, menu Quitter",
         [](Computer& c) {
             c.jeu.BitBtn3Click();
             c.choose("Zoé");
             c.jeu.MenuItem4Click();
         },
         true},
        {"Quitter on the end screen", [](Computer& c) { c.jeu.BitBtn4Click(); }, true},
        {"the window closed", [](Computer& c) { c.jeu.FormClose(); }, true},
        {"Quitter on the end screen, the lock still held", [](Computer& c) { c.jeu.BitBtn4Click(); },
         false},
        {"Autre joueur, Zoé, menu Quitter, the lock still held",
         [](Computer& c) {
             c.jeu.BitBtn3Click();
             c.choose("Zoé");
             c.jeu.MenuItem4Click();
         },
         false},
    };
    int points = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Computer c{base.path, clock};
        c.choose("Lou");
        const std::string before = lou();
        holdLock(kHeldLock);
        c.jeu.jouer();
        c.jeu.commenceClick();
        c.jeu.state.points = points;
        for (int t = 0; t < 99; ++t) c.jeu.Timer2Timer();
        try {
            c.jeu.Timer2Timer();
            ADD_FAILURE() << "saved";
        } catch (const IoError& e) {
            EXPECT_NE(errorMessage(e).find(kept), std::string::npos) << errorMessage(e);
        }
        if (row.lockFreeFirst) std::filesystem::remove(lockOf("Lou"));
        row.path(c);
        if (!row.lockFreeFirst) {
            // the program ended with the lock still held: the result waits beside the player
            // folder, and the next save of Lou, on any computer, takes it in once
            EXPECT_TRUE(c.jeu.stopRequested);
            EXPECT_EQ(lou(), before);
            EXPECT_EQ(namesIn(base.path + "/Eleves/EnAttente").size(), 1u);
            std::filesystem::remove(lockOf("Lou"));
            b.choose("Lou");
            b.jeu.BitBtn1Click();
            b.periodEnds(50);
            EXPECT_EQ(lou(), before + line(points) + "\r\n" + line(50) + "\r\n");
            EXPECT_EQ(namesIn(base.path + "/Eleves/EnAttente").size(), 0u);
            b.jeu.BitBtn1Click();
            b.periodEnds(51);
            EXPECT_EQ(lou(), before + line(points) + "\r\n" + line(50) + "\r\n" + line(51) + "\r\n");
        } else {
            EXPECT_EQ(lou(), before + line(points) + "\r\n");
        }
        EXPECT_FALSE(c.jeu.hasHeld());
        EXPECT_EQ(fileBytes(kemu1() + "Zoé"), zoe);
        ++points;
    }
}

TEST_F(SharedPlayerFolder, StartUpCleanUpRemovesOnlyTemporaryFilesOfNoLockHeld) {
    // The file times say nothing (another computer's clock may be hours ahead): a temporary file
    // whose lock is held belongs to a save under way, however old it looks.
    holdLock(kHeldLock);
    const std::string eleves = base.path + "/Eleves/";
    writeBytes(eleves + kHeldLockSave, "x");
    makeOld(eleves + kHeldLockSave, 7200);
    const std::string left = ".calquino-autre-poste-4243-00000000000000aa.tmp";
    writeBytes(eleves + left, "x");
    makeOld(eleves + left, -7200);  // written by a computer whose clock is 2 h ahead
    // a lock moved aside to be given up, by a program killed right then; and one being put back
    const std::string aside = ".calquino-autre-poste-4244-00000000000000bb.verrou";
    writeBytes(eleves + aside, "autre-poste\n4244\n2026-01-05T09:14:03\n00000000000000bb\n\n");
    const std::string restoring = ".calquino-autre-poste-4245-00000000000000cc.verrou";
    writeBytes(eleves + restoring, kHeldLock);
    a.jeu.Toutdebut();
    EXPECT_FALSE(std::filesystem::exists(eleves + aside));
    EXPECT_TRUE(std::filesystem::exists(eleves + restoring));
    EXPECT_TRUE(std::filesystem::exists(eleves + kHeldLockSave));
    EXPECT_FALSE(std::filesystem::exists(eleves + left));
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
    // Appends from two computers must never mix: while another computer holds the lock, the
    // answer's line is not written (the append gives up at once and says so); once the lock is
    // free, lines go in whole.
    const DetailLine answer{"2026-01-05T09:14:03", 1, 2, 3, "5", true, 0, 47};
    const std::string detail = base.path + "/Eleves/Details/Lou.tsv";
    ASSERT_EQ(appendDetailLine(disk, a.jeu.state.dossier, "Lou", answer), 0);
    holdLock(kHeldLock);
    const long long start = clock.now;
    EXPECT_EQ(appendDetailLines(disk, a.jeu.state.dossier, "Lou", {answer}, 0), EBUSY);
    EXPECT_LT(clock.now - start, 500);
    std::filesystem::remove(lockOf("Lou"));
    ASSERT_EQ(appendDetailLine(disk, a.jeu.state.dossier, "Lou", answer), 0);
    EXPECT_EQ(fileBytes(detail),
              std::string(kDetailHeader) + "\n" + formatDetailLine(answer) + formatDetailLine(answer));
    EXPECT_FALSE(std::filesystem::exists(lockOf("Lou")));
}

TEST_F(SharedPlayerFolder, AnswersWhileTheLockIsHeldAreKeptInOrderNeverDropped) {
    // The pupil answers on while another computer holds the lock (or the program ends then):
    // every answer's line lands, in order, once the lock is free, through this program's next
    // try, through the period's own save, or through the next save of that pupil on any computer.
    const std::string detail = base.path + "/Eleves/Details/Lou.tsv";
    // The other computer gives the lock up while this one waits for it.
    struct FreedWhileWaiting : SteppingClock {
        std::string lock;
        void pause(int milliseconds) override {
            if (!lock.empty()) std::filesystem::remove(lock);
            SteppingClock::pause(milliseconds);
        }
    };
    enum class Then { NextTry, PeriodSaved, ProgramEnds };
    for (const Then then : {Then::NextTry, Then::PeriodSaved, Then::ProgramEnds}) {
        SCOPED_TRACE(then == Then::NextTry       ? "the program tries again"
                     : then == Then::PeriodSaved ? "the period's save waits for the lock"
                                                 : "the program ends meanwhile");
        FreedWhileWaiting freed;
        std::filesystem::remove(detail);
        Computer c{base.path, freed};
        c.choose("Lou");
        c.jeu.BitBtn1Click();
        c.jeu.commenceClick();
        holdLock(kHeldLock);
        std::vector<std::string> typed;
        for (int i = 0; i < 3; ++i) {
            c.jeu.view.Edit1.Text = std::to_string(c.jeu.state.somme);
            typed.push_back(c.jeu.view.Edit1.Text);
            char32_t enter = kReturnKey;
            c.jeu.Edit1KeyPress(enter);
            for (int t = 0; t < 7; ++t) c.jeu.Timer3Timer();
        }
        EXPECT_FALSE(std::filesystem::exists(detail));
        EXPECT_TRUE(c.jeu.hasHeld());
        if (then == Then::ProgramEnds) {
            c.jeu.BitBtn4Click();
            EXPECT_TRUE(c.jeu.stopRequested);
            std::filesystem::remove(lockOf("Lou"));
            // the next save of Lou's result, on another computer, takes them in
            b.choose("Lou");
            b.jeu.BitBtn1Click();
            b.periodEnds(5);
        } else if (then == Then::PeriodSaved) {
            // Still held when the period ends: the save's wait outlasts it.
            freed.lock = lockOf("Lou");
            c.jeu.state.points = 3;
            c.jeu.enregistrer(c.jeu.state.joueur, c.jeu.historyLine(c.jeu.state.niveau));
        } else {
            std::filesystem::remove(lockOf("Lou"));
            c.jeu.rattraper();
        }
        EXPECT_FALSE(c.jeu.hasHeld());
        std::vector<std::string> written;
        for (const DetailLine& line : readDetailLines(fileBytes(detail))) written.push_back(line.reponse);
        EXPECT_EQ(written, typed);
        EXPECT_EQ(namesIn(base.path + "/Eleves/EnAttente").size(), 0u);
    }
}

TEST(LockFolder, IsBesideThePlayerFolder) {
    EXPECT_EQ(lockFolder("Eleves/KEMU1/"), "Eleves/Verrous/");
    EXPECT_EQ(lockFolder("/ecole/classe/Eleves/KEMU1/"), "/ecole/classe/Eleves/Verrous/");
    EXPECT_EQ(lockFolder("./"), "./../Verrous/");
}

}  // namespace
}  // namespace calquino::testing
