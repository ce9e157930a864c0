// Several pupils share one working folder, and two copies of the program may run at once (two
// sessions on one computer, or two computers on one shared folder). Their saves must never mix
// into a torn file: whoever reads the file at any moment reads one whole save.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <thread>

#include "game/jeu.h"
#include "records/disk.h"
#include "records/player_file.h"
#include "tests/support.h"
#include "tests/reliability/child_process.h"
#include "tests/reliability/saved_file.h"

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
// player file must be whole, and every start must list exactly the players.
struct Watcher {
    std::string base;
    Lines players;
    std::atomic<bool> stop{false};
    int reads = 0;
    std::vector<std::string> faults;

    void run() {
        while (!stop) {
            for (const std::string& name : players) {
                const std::string bytes = fileBytes(base + "/Eleves/KEMU1/" + name);
                if (bytes.empty()) continue;  // not registered yet
                ++reads;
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

void expectSaverFinished(ChildProcess& saver, const std::string& writer) {
    std::string last;
    for (const std::string& line : saver.remainingLines()) last = line;
    const int status = saver.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << writer << " ended with " << status << ", " << last;
    EXPECT_EQ(last, "saved " + std::to_string(kRounds)) << writer;
}

TEST(ConcurrentSaves, TwoProgramsSavingOnePlayerNeverTearTheFile) {
    // The same pupil saved by two programs at once: the last save wins, whole; no read in
    // between sees a mixture, and no temporary file is left or listed.
    TempFolder base;
    Watcher watcher{base.path, {"Lou"}};
    std::thread watching([&] { watcher.run(); });
    {
        ChildProcess a({CALQUINO_SAVER, base.path, "Lou", "a", std::to_string(kPadding), std::to_string(kRounds)});
        ChildProcess b({CALQUINO_SAVER, base.path, "Lou", "b", std::to_string(kPadding), std::to_string(kRounds)});
        expectSaverFinished(a, "a");
        expectSaverFinished(b, "b");
    }
    watcher.stop = true;
    watching.join();
    EXPECT_EQ(watcher.faults, Lines{});
    EXPECT_GT(watcher.reads, 0);
    const SavedFile last = examine(fileBytes(base.path + "/Eleves/KEMU1/Lou"));
    EXPECT_TRUE(last.whole) << last.why;
    EXPECT_EQ(last.round, kRounds);
    EXPECT_EQ(namesIn(base.path + "/Eleves"), Lines{"KEMU1"});
    EXPECT_EQ(namesIn(base.path + "/Eleves/KEMU1"), Lines{"Lou"});
}

TEST(ConcurrentSaves, TwoProgramsSavingTwoPlayersKeepBothWhole) {
    // Two pupils of one class saving at the same moment into the same player folder.
    TempFolder base;
    Watcher watcher{base.path, {"Lou", "Max"}};
    std::thread watching([&] { watcher.run(); });
    {
        ChildProcess lou({CALQUINO_SAVER, base.path, "Lou", "a", std::to_string(kPadding), std::to_string(kRounds)});
        ChildProcess max({CALQUINO_SAVER, base.path, "Max", "b", std::to_string(kPadding), std::to_string(kRounds)});
        expectSaverFinished(lou, "Lou");
        expectSaverFinished(max, "Max");
    }
    watcher.stop = true;
    watching.join();
    EXPECT_EQ(watcher.faults, Lines{});
    for (const std::string name : {"Lou", "Max"}) {
        const SavedFile last = examine(fileBytes(base.path + "/Eleves/KEMU1/" + name));
        EXPECT_TRUE(last.whole) << name << ": " << last.why;
        EXPECT_EQ(last.round, kRounds) << name;
    }
    EXPECT_EQ(namesIn(base.path + "/Eleves"), Lines{"KEMU1"});
}

}  // namespace
}  // namespace calquino::reliability
