// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A class on several computers shares one player folder on a school server. Two headless drivers
// stand for two computers, each reaching the folder through its own mount of the share (or both
// on a local folder in the normal test run): no result and no answer line of either may ever be
// lost, mixed or torn, whoever saves when.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <thread>

#include "records/details.h"
#include "records/player_file.h"
#include "tests/reliability/shared_folder.h"

namespace calquino::reliability {
namespace {

using testing::besidePlayers;
using testing::fileBytes;
using Lines = std::vector<std::string>;

const std::string kStart = "*_*\r\n1\r\n" + std::string(kTitleLine) + "\r\n";

// The points of each result line of a player file (level 1), in the file's order; false when
// the file is not a whole player file of level 1 made of such lines.
bool resultPoints(const std::string& bytes, std::vector<int>& points, std::string& why) {
    static const std::regex result(".* -> Niveau 1 : ([0-9]+) points\\.");
    points.clear();
    if (bytes.rfind(kStart, 0) != 0) {
        why = "does not start with the header, level 1 and the title: " + bytes.substr(0, 60);
        return false;
    }
    std::size_t at = kStart.size();
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            why = "a last line without CR LF";
            return false;
        }
        std::smatch m;
        const std::string line = bytes.substr(at, end - at);
        if (!std::regex_match(line, m, result)) {
            why = "a line that is no result: " + line;
            return false;
        }
        points.push_back(std::stoi(m[1]));
        at = end + 2;
    }
    return true;
}

// Registers Lou on the first computer; both then show Lou.
void bothChooseLou(Sim& a, Sim& b) {
    a.send("set Edit2 Lou");
    a.send("click Button5");
    a.show();
    b.choose("Lou");
    b.show();
}

std::vector<int> pointsIn(const std::string& bytes) {
    std::vector<int> points;
    std::string why;
    EXPECT_TRUE(resultPoints(bytes, points, why)) << why;
    return points;
}

TEST(SharedFolder, TwoComputersPlayingOnePupilAtOnceBothKeepTheirResult) {
    // Both computers show Lou and both play; B's period ends first with 2 points, then A's with
    // 1: A's history box never saw B's line, and yet both lines stay.
    SharedTestFolder shared;
    Sim a(shared.first, 1), b(shared.second, 2);
    bothChooseLou(a, b);
    a.send("click BitBtn1");
    a.send("click commence");
    b.playPeriod("BitBtn1", 2);
    b.show();
    for (int i = 0; i < 1; ++i) {
        a.send("type " + a.show()["somme"] + "\\r");
        a.send("tick Timer3 7");
    }
    a.send("tick Timer2 100");
    auto state = a.show();
    EXPECT_EQ(a.errors(), Lines{});
    EXPECT_EQ(b.errors(), Lines{});
    EXPECT_EQ(state["enregistre"], "1");
    EXPECT_EQ(pointsIn(fileBytes(shared.first + "/Eleves/KEMU1/Lou")), (std::vector<int>{2, 1}));
    // A's history box now shows both results
    EXPECT_NE(state["Memo1.Lines[1]"].find(" : 2 points."), std::string::npos);
    EXPECT_NE(state["Memo1.Lines[2]"].find(" : 1 points."), std::string::npos);
}

TEST(SharedFolder, PupilChosenInTheMorningAndPlayedElsewhereSinceKeepsEveryResult) {
    // A shows Lou and is left there; Lou plays a period on B; back on A, "Jouer", a period, its
    // end: B's line stays before A's.
    SharedTestFolder shared;
    Sim a(shared.first, 3), b(shared.second, 4);
    bothChooseLou(a, b);
    b.playPeriod("BitBtn1", 3);
    b.show();
    a.playPeriod("BitBtn1", 4);
    a.show();
    EXPECT_EQ(a.errors(), Lines{});
    EXPECT_EQ(b.errors(), Lines{});
    EXPECT_EQ(pointsIn(fileBytes(shared.second + "/Eleves/KEMU1/Lou")), (std::vector<int>{3, 4}));
}

// Reads a player file again and again while the drivers save, as a third computer would: every
// read must be a whole player file, and no result once read may be missing from a later read.
struct Watcher {
    std::string path;
    std::atomic<bool> stop{false};
    int reads = 0;
    std::vector<std::string> faults{};

    void run() {
        std::size_t seen = 0;
        while (!stop) {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            std::vector<int> points;
            std::string why;
            ++reads;
            if (!resultPoints(bytes, points, why))
                faults.push_back(why);
            else if (points.size() < seen)
                faults.push_back(std::to_string(seen - points.size()) + " results went away");
            else
                seen = points.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST(SharedFolder, TwoComputersSavingOnePupilTwoHundredTimesEachLoseNoLine) {
    // Two computers play Lou's periods one after the other as fast as they can, each ending with
    // a new number of points: A 1, 3, 5, 7, 9, 1, ... (no peek), B 2, 4, 6, 8, 2, ... (one peek
    // an answer), so that every line tells whose it is. Every result line is in the file once,
    // no read ever sees a torn file, no temporary file or lock is left, and the detail file holds
    // every answer of both, each line whole.
    constexpr int kRounds = 200;
    SharedTestFolder shared;
    const std::string player = shared.first + "/Eleves/KEMU1/Lou";
    Sim a(shared.first, 5), b(shared.second, 6);
    bothChooseLou(a, b);

    Watcher watcher{shared.third + "/Eleves/KEMU1/Lou"};
    std::thread watching([&] { watcher.run(); });
    std::map<int, int> expected;  // points -> results saved with them
    int answersOfA = 0, answersOfB = 0;
    const auto run = [&](Sim& sim, int first, int count, int peeks, int& answers) {
        for (int round = 0; round < kRounds; ++round) {
            const int points = first + 2 * (round % count);
            answers += sim.playPeriod(round == 0 ? "BitBtn1" : "BitBtn2", points, peeks);
            if (sim.show()["enregistre"] != "1")
                sim.said.push_back("error: round " + std::to_string(round) + " not saved");
        }
    };
    std::thread second([&] { run(b, 2, 4, 1, answersOfB); });
    run(a, 1, 5, 0, answersOfA);
    second.join();
    watcher.stop = true;
    watching.join();
    for (int round = 0; round < kRounds; ++round) {
        ++expected[1 + 2 * (round % 5)];
        ++expected[2 + 2 * (round % 4)];
    }

    EXPECT_EQ(a.errors(), Lines{});
    EXPECT_EQ(b.errors(), Lines{});
    EXPECT_EQ(watcher.faults, Lines{});
    EXPECT_GT(watcher.reads, 0);

    const std::vector<int> points = pointsIn(fileBytes(player));
    std::map<int, int> found;
    for (int p : points) ++found[p];
    EXPECT_EQ(found, expected);
    // The two computers' saves must have met, or the test proved nothing: count the turns from
    // one computer's line to the other's.
    int turns = 0;
    for (std::size_t i = 1; i < points.size(); ++i) turns += points[i] % 2 != points[i - 1] % 2;
    EXPECT_GT(turns, kRounds / 10) << "the two computers hardly ever saved in turn";

    // A FUSE client (the test's network share) hands a file's last close to its server after
    // close() has returned: a lock moved aside, read and removed at once may linger there a
    // moment as .fuse_hidden..., a trace of that client alone, which no SMB or NFS share leaves.
    Lines beside;
    for (const std::string& name : besidePlayers(shared.first + "/Eleves"))
        if (name.rfind(".fuse_hidden", 0) != 0) beside.push_back(name);
    EXPECT_EQ(beside, (Lines{"Details", "KEMU1"}));
    EXPECT_EQ(testing::namesIn(shared.first + "/Eleves/KEMU1"), Lines{"Lou"});
    EXPECT_EQ(testing::namesIn(shared.first + "/Eleves/Details"), Lines{"Lou.tsv"});

    // The detail file: the header once, then one whole line for every answer of either computer.
    const std::string detail = fileBytes(shared.first + "/Eleves/Details/Lou.tsv");
    ASSERT_EQ(detail.rfind(std::string(kDetailHeader) + "\n", 0), 0u);
    int ofA = 0, ofB = 0, bad = 0;
    for (std::size_t at = kDetailHeader.size() + 1; at < detail.size();) {
        std::size_t end = detail.find('\n', at);
        if (end == std::string::npos) end = detail.size();
        const auto line = parseDetailLine(std::string_view(detail).substr(at, end - at));
        if (!line || !line->juste || end == detail.size())
            ++bad;
        else
            ++(line->regards == 0 ? ofA : ofB);
        at = end + 1;
    }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(ofA, answersOfA);
    EXPECT_EQ(ofB, answersOfB);
    std::cout << "results saved: " << points.size() << ", turns between the computers: " << turns
              << ", answers: " << ofA + ofB << ", reads of the file while saving: " << watcher.reads
              << "\n";
}

}  // namespace
}  // namespace calquino::reliability
