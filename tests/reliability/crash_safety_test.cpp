// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's history must survive the program being stopped at any moment: killed by the teacher,
// by the system, or by a power cut in the middle of a save. A real saving process is killed with
// SIGKILL at 200 moments or more; after each kill the player file is the old or the new file, whole, and
// the chooser lists nothing but the player.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "game/jeu.h"
#include "records/disk.h"
#include "tests/reliability/child_process.h"
#include "tests/reliability/saved_file.h"
#include "tests/reliability/shared_folder.h"
#include "tests/support.h"

namespace calquino::reliability {
namespace {

using testing::fileBytes;
using testing::namesIn;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// About 240 KB a save: long enough that many kills land while the new file is written.
constexpr int kPadding = 4000;
constexpr int kKills = 200;
// On a busy machine a saver takes longer to reach its first save, and fewer kills land inside one:
// the kills then go on, up to this many, until every moment has had its share.
constexpr int kMostKills = 1000;

// The least number of kills that must land in each moment of a save (while the temporary file is
// written, after the rename, before or between saves) to show that the moments are spread. In the
// normal build about a third of the kills land while the temporary file is written; under the
// sanitizers, whose string work between saves is slower, only a tenth.
// On a network share a save spends most of its time in round trips around the temporary file
// (the lock, the read of the old file, the reload), so that there too one kill in 40 stays.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLeastInEachMomentHere = kKills / 40;
#else
constexpr int kLeastInEachMomentHere = kKills / 8;
#endif

// The temporary files that saves stopped half-way left beside the player folder.
std::size_t temporaries(const std::string& base) {
    std::size_t count = 0;
    for (const std::string& name : namesIn(base + "/Eleves")) count += name.rfind(".calquino-", 0) == 0;
    return count;
}

// What the chooser lists after a start in base.
Lines chooserAfterStart(const std::string& base) {
    testing::FakeEnvironment env;
    Jeu jeu(env, systemDisk(), base);
    jeu.FormCreate();
    return jeu.view.ComboBox1.Items;
}

TEST(CrashSafety, KilledAtAnyMomentTheSaveLeavesTheOldOrTheNewFileWhole) {
    // A kill in the middle of a save must never cost a pupil the history; the next start must
    // show the pupil as before, and the chooser must not offer any half-written file. A kill
    // while the player's lock is held leaves the lock: the next saver of this computer must take
    // it over at once (a process of this very machine that has ended), or its saves would wait.
    SharedTestFolder shared;
    TempFolder& base = shared.folder;
    const std::string player = base.path + "/Eleves/KEMU1/Lou";
    // Lou registered and saved a few times by a run left to its end, which also measures how long
    // a save takes on this machine (and build): the kills fall within three saves after the start.
    std::chrono::steady_clock::duration save{};
    {
        ChildProcess first({CALQUINO_SAVER, base.path, "Lou", "w", std::to_string(kPadding), "5"});
        ASSERT_EQ(first.readLine(), "ready");
        ASSERT_EQ(parseSaved(first.readLine()).round, 1);
        const auto start = std::chrono::steady_clock::now();
        for (int round = 2; round <= 5; ++round) ASSERT_EQ(parseSaved(first.readLine()).round, round);
        save = (std::chrono::steady_clock::now() - start) / 4;
        ASSERT_EQ(first.wait(), 0);
    }
    std::mt19937 random(20251214);  // the same kill moments, in saves, at every run
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // The kills fall within the first three saves; past the first 200 kills, the span grows (up to
    // 30 saves), since on a busy machine a saver may not even have started its first save then.
    double savesSpanned = 3.0;

    long fileRound = 5;  // the round of the file on disk before each run
    const int kLeastInEachMoment = testMounts().empty() ? kLeastInEachMomentHere : kKills / 40;
    int killedWhileSaving = 0, killedBetweenSaves = 0, keptOld = 0, tookNew = 0, lockLeft = 0;
    const auto spread = [&] {
        return killedWhileSaving >= kLeastInEachMoment && tookNew >= kLeastInEachMoment &&
               keptOld >= kLeastInEachMoment && lockLeft >= kLeastInEachMoment;
    };
    int kill = 0;
    for (; kill < kKills || (kill < kMostKills && !spread()); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ChildProcess saver({CALQUINO_SAVER, base.path, "Lou", "w", std::to_string(kPadding), "0"});
        ASSERT_EQ(saver.readLine(), "ready");
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::microseconds>(save * share(random) * savesSpanned));
        if (kill >= kKills) savesSpanned = std::min(savesSpanned * 1.02, 30.0);
        const pid_t killed = saver.pid();
        saver.kill(SIGKILL);
        const int status = saver.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;
        long acknowledged = fileRound;
        for (const std::string& line : saver.remainingLines()) {
            const SaveReport saved = parseSaved(line);
            ASSERT_GE(saved.round, 0) << line;
            acknowledged = saved.round;
        }

        const SavedFile found = examine(fileBytes(player));
        ASSERT_TRUE(found.whole) << found.why;
        // Every save that said it was done is in the file; at most the save under way is more.
        ASSERT_TRUE(found.round == acknowledged || found.round == acknowledged + 1)
            << "file holds round " << found.round << ", saves acknowledged up to " << acknowledged;
        found.round == acknowledged ? ++keptOld : ++tookNew;
        fileRound = found.round;

        ASSERT_EQ(namesIn(base.path + "/Eleves/KEMU1"), Lines{"Lou"});
        // the killed saver's temporary file is named after its process
        bool leftItsTemporary = false;
        for (const std::string& name : namesIn(base.path + "/Eleves"))
            leftItsTemporary |= name.rfind(".calquino-", 0) == 0 &&
                                name.find("-" + std::to_string(killed) + "-") != std::string::npos;
        leftItsTemporary ? ++killedWhileSaving : ++killedBetweenSaves;
        ASSERT_EQ(chooserAfterStart(base.path), Lines{"Lou"});
        // the lock names the computer, then the process
        const std::string lock = fileBytes(base.path + "/Eleves/Verrous/Lou");
        lockLeft += lock.find("\n" + std::to_string(killed) + "\n") != std::string::npos;
        // A kill between the lock's creation and its last byte leaves a lock without its lines,
        // which no program can tell from one being written: it is taken over once seen unchanged for
        // kStaleLockSeconds (the shared-folder tests show it), longer than any saver here lives.
        // Removed, so that the next savers save rather than wait.
        if (std::count(lock.begin(), lock.end(), '\n') < 5 &&
            std::filesystem::exists(base.path + "/Eleves/Verrous/Lou"))
            std::filesystem::remove(base.path + "/Eleves/Verrous/Lou");
    }
    std::cout << kill << " kills; one save: "
              << std::chrono::duration_cast<std::chrono::microseconds>(save).count()
              << " us; kills inside a save (temporary file left): " << killedWhileSaving
              << ", between saves: " << killedBetweenSaves
              << "; file kept the last finished save: " << keptOld
              << ", held the save under way: " << tookNew << "; kills that left the lock: " << lockLeft
              << "; rounds saved: " << fileRound << "\n";
    // The kills must have reached every moment of a save, or the test proved nothing; one kill in
    // all, as a fixed moment could give, is not enough.
    EXPECT_GE(killedWhileSaving, kLeastInEachMoment);
    EXPECT_GE(tookNew, kLeastInEachMoment);
    EXPECT_GE(keptOld, kLeastInEachMoment);
    EXPECT_GE(lockLeft, kLeastInEachMoment);

    // A start removes every temporary file that a killed save left, since its lock is not held
    // (the lock of a kill inside a save is taken over, with its temporary file, by the next save),
    // and nothing else.
    const std::string before = fileBytes(player);
    std::filesystem::remove_all(base.path + "/Eleves/Verrous");
    EXPECT_EQ(chooserAfterStart(base.path), Lines{"Lou"});
    EXPECT_EQ(temporaries(base.path), 0u);
    EXPECT_EQ(namesIn(base.path + "/Eleves/KEMU1"), Lines{"Lou"});
    EXPECT_EQ(fileBytes(player), before);
}

TEST(CrashSafety, StartRemovesOnlyTemporaryFilesOfItsOwnFormWhoseLockIsNotHeld) {
    // The clean-up must never take a file that is not a leftover of a stopped save: not a
    // temporary file of a save running now in another program (its lock is held, however old
    // the file's time looks), not a file of another name, and never a player, even one named
    // like a temporary file. The files' times say nothing: other computers' clocks set them.
    TempFolder base;
    const std::string eleves = base.path + "/Eleves/";
    std::filesystem::create_directories(eleves + "KEMU1");
    std::filesystem::create_directory(eleves + ".calquino-9-9.tmp");
    const Lines oldFiles = {".calquino-123-4.tmp",
                            ".calquino-x-1.tmp",
                            ".calquino-1-1.tmp.bak",
                            ".calquino--1.tmp",
                            "notes",
                            "KEMU1/.calquino-1-2.tmp",
                            ".calquino-poste-12.ecole-77-0123456789abcdef.tmp",
                            ".calquino-poste-77-0123456789abcdeg.tmp",
                            ".calquino--77-0123456789abcdef.tmp"};
    for (const std::string& name : oldFiles) testing::writeBytes(eleves + name, "x");
    std::filesystem::create_directories(eleves + "Verrous");
    testing::writeBytes(eleves + "Verrous/Zoe", "poste\n5\n2026-01-05T09:14:03\n00000000000000aa\n");
    testing::writeBytes(eleves + ".calquino-poste-5-00000000000000aa.tmp", "a save under way");
    const timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    for (const std::string& name : oldFiles)
        ASSERT_EQ(::utimensat(AT_FDCWD, (eleves + name).c_str(), twoHoursAgo, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (eleves + ".calquino-9-9.tmp").c_str(), twoHoursAgo, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (eleves + ".calquino-poste-5-00000000000000aa.tmp").c_str(),
                          twoHoursAgo, 0),
              0);

    EXPECT_EQ(chooserAfterStart(base.path), Lines{".calquino-1-2.tmp"});
    EXPECT_EQ(namesIn(eleves),
              (Lines{".calquino--1.tmp", ".calquino--77-0123456789abcdef.tmp", ".calquino-1-1.tmp.bak",
                     ".calquino-123-4.tmp", ".calquino-9-9.tmp", ".calquino-poste-5-00000000000000aa.tmp",
                     ".calquino-poste-77-0123456789abcdeg.tmp", ".calquino-x-1.tmp", "KEMU1", "Verrous",
                     "notes"}));
}

}  // namespace
}  // namespace calquino::reliability
