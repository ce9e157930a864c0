// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Several pupils share one working folder, and two copies of the program may run at once (two
// sessions on one computer, or two computers on one shared folder). Their saves must never mix
// into a torn file: whoever reads the file at any moment reads one whole save. (One pupil saved
// by two programs at once is tested in shared_folder_test.cpp: there every result of both stays.)

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "game/jeu.h"
#include "records/disk.h"
#include "records/player_file.h"
#include "tests/reliability/child_process.h"
#include "tests/reliability/saved_file.h"
#include "tests/reliability/shared_folder.h"
#include "tests/support.h"

namespace calquino::reliability {
namespace {

using testing::fileBytes;
using testing::namesIn;
using testing::sorted;
using testing::TempFolder;
using Lines = std::vector<std::string>;

constexpr int kPadding = 2000;
constexpr int kRounds = 60;
// A file just registered, before its first save.
const std::string kRegistered = formatPlayerFile("1", {std::string(kTitleLine)});

// Watches the player folder as a third program would, while the savers run: every read of every
// player file must be whole, and every start must list exactly the players. A player file is
// never empty, and once there it never goes away: a save replaces it in one step.
struct Watcher {
    std::string base;
    Lines players;
    std::atomic<bool> stop{false};
    std::map<std::string, int> reads{};  // whole reads of each player's file
    std::vector<std::string> faults{};

    void run() {
        while (!stop) {
            for (const std::string& name : players) {
                std::ifstream in(base + "/Eleves/KEMU1/" + name, std::ios::binary);
                if (!in) {
                    if (reads[name] > 0) faults.push_back(name + ": the file went away");
                    continue;  // not registered yet
                }
                const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                if (bytes.empty()) {
                    faults.push_back(name + ": an empty file");
                    continue;
                }
                ++reads[name];
                if (bytes == kRegistered) continue;
                const SavedFile f = examine(bytes);
                if (!f.whole) faults.push_back(name + ": " + f.why);
            }
            testing::FakeEnvironment env;
            Jeu jeu(env, systemDisk(), base);
            jeu.Toutdebut();
            const Lines listed = sorted(jeu.view.ComboBox1.Items);
            for (const std::string& name : listed)
                if (std::find(players.begin(), players.end(), name) == players.end())
                    faults.push_back("the chooser lists " + name);
        }
    }
};

// A saver of kRounds results that waits for the file go before its first save.
ChildProcess startSaver(const std::string& base, const std::string& name, const std::string& writer,
                        const std::string& go) {
    return ChildProcess(
        {CALQUINO_SAVER, base, name, writer, std::to_string(kPadding), std::to_string(kRounds), go});
}

// Waits for the saver's end and gives the times of its saves.
std::vector<SaveReport> savesOf(ChildProcess& saver, const std::string& writer) {
    std::vector<SaveReport> saves;
    std::string last;
    for (const std::string& line : saver.remainingLines()) {
        last = line;
        if (parseSaved(line).round >= 0) saves.push_back(parseSaved(line));
    }
    const int status = saver.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << writer << " ended with " << status << ", " << last;
    EXPECT_EQ(saves.size(), static_cast<std::size_t>(kRounds)) << writer << ": " << last;
    return saves;
}

// Pairs of saves, one of each saver, that were under way at the same time.
int overlapping(const std::vector<SaveReport>& a, const std::vector<SaveReport>& b) {
    int pairs = 0;
    for (const SaveReport& x : a)
        for (const SaveReport& y : b)
            if (x.begin < y.end && y.begin < x.end) ++pairs;
    return pairs;
}

// Two savers of two players, started together once both are ready, watched all along; each
// reaches the working folder through its own mount when the folder is on a share.
struct TwoSavers {
    std::vector<SaveReport> first, second;
    Watcher watcher;

    TwoSavers(const SharedTestFolder& shared, const std::string& firstName, const std::string& secondName)
        : watcher{shared.third, Lines{firstName, secondName}} {
        const std::string go = shared.first + "/go";
        std::thread watching([&] { watcher.run(); });
        {
            ChildProcess a = startSaver(shared.first, firstName, "a", go);
            ChildProcess b = startSaver(shared.second, secondName, "b", shared.second + "/go");
            EXPECT_EQ(a.readLine(), "ready");
            EXPECT_EQ(b.readLine(), "ready");
            std::ofstream{go};
            first = savesOf(a, "a");
            second = savesOf(b, "b");
        }
        watcher.stop = true;
        watching.join();
    }
};

TEST(ConcurrentSaves, TwoProgramsSavingTwoPlayersKeepBothWhole) {
    // Two pupils of one class saving at the same moment into the same player folder.
    SharedTestFolder shared;
    const testing::TempFolder& base = shared.folder;
    TwoSavers run(shared, "Lou", "Max");
    EXPECT_GT(overlapping(run.first, run.second), 0) << "the two programs never saved at the same time";
    EXPECT_EQ(run.watcher.faults, Lines{});
    for (const std::string name : {"Lou", "Max"}) {
        EXPECT_GT(run.watcher.reads[name], 0) << name << " was never read while the saves ran";
        const SavedFile last = examine(fileBytes(base.path + "/Eleves/KEMU1/" + name));
        EXPECT_TRUE(last.whole) << name << ": " << last.why;
        EXPECT_EQ(last.round, kRounds) << name;
    }
    EXPECT_EQ(testing::besidePlayers(base.path + "/Eleves"), Lines{"KEMU1"});
}

}  // namespace
}  // namespace calquino::reliability
