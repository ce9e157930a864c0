// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the reliability tests work, and the headless driver as a second computer.
//
// A test's working folder is a fresh folder under the system's temporary folder. When the
// environment variable CALQUINO_TEST_MOUNTS names three folders separated by ':' (three mounts of
// one network share, tests/reliability/network_share.py makes them), the working folder is made
// on the share instead, and each "computer" of a test reaches it through its own mount: the first
// two save, the third only reads.

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/reliability/child_process.h"
#include "tests/support.h"

namespace calquino::reliability {

// The mounts of the share, or none for the system's temporary folder.
inline std::vector<std::string> testMounts() {
    std::vector<std::string> mounts;
    const char* text = std::getenv("CALQUINO_TEST_MOUNTS");
    if (text == nullptr || *text == '\0') return mounts;
    std::string rest = text;
    for (std::size_t colon; (colon = rest.find(':')) != std::string::npos; rest.erase(0, colon + 1))
        mounts.push_back(rest.substr(0, colon));
    mounts.push_back(rest);
    while (mounts.size() < 3) mounts.push_back(mounts.back());
    return mounts;
}

// A fresh working folder, seen by three computers: `first`, `second` and `third` are the same
// folder through each mount (the same path when there is no share).
struct SharedTestFolder {
    testing::TempFolder folder{testMounts().empty() ? std::string() : testMounts()[0]};
    std::string first = folder.path;
    std::string second = through(1);
    std::string third = through(2);

private:
    std::string through(std::size_t mount) const {
        const std::vector<std::string> mounts = testMounts();
        if (mounts.empty()) return folder.path;
        return mounts[mount] + "/" + std::filesystem::path(folder.path).filename().string();
    }
};

// The headless driver calquino-sim running in a working folder, driven line by line.
class Sim {
public:
    Sim(const std::string& folder, int seed)
        : child_({CALQUINO_SIM, "--seed", std::to_string(seed)}, folder, true) {
        ::signal(SIGPIPE, SIG_IGN);  // a driver that died is reported by its missing answers
    }

    void send(const std::string& line) { child_.writeLine(line); }

    // The whole state after everything sent so far; the boxes and errors that came before it are
    // added to `said` ("message: ..." and "error: ..." lines).
    std::map<std::string, std::string> show() {
        send("show");
        std::map<std::string, std::string> state;
        for (;;) {
            const std::string line = child_.readLine(std::chrono::seconds(60));
            if (line == "---") return state;
            if (line.empty()) {
                said.push_back("error: the driver said nothing more");
                return state;
            }
            const std::size_t equals = line.find('=');
            if (line.rfind("message: ", 0) == 0 || line.rfind("error: ", 0) == 0 ||
                equals == std::string::npos)
                said.push_back(line);
            else
                state[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }

    // The errors said so far.
    std::vector<std::string> errors() const {
        std::vector<std::string> found;
        for (const std::string& line : said)
            if (line.rfind("message: ", 0) != 0) found.push_back(line);
        return found;
    }

    // The pupil chooses a name in the chooser.
    void choose(const std::string& name) { send("set ComboBox1 " + name); }

    // A play period from the ready screen ("Jouer" or "Continuer" first) with that many right
    // answers, each after the given number of peeks, to its end; returns the answers given.
    int playPeriod(const std::string& startButton, int points, int peeks = 0) {
        send("click " + startButton);
        send("click commence");
        for (int i = 0; i < points; ++i) {
            const std::string somme = show()["somme"];
            for (int p = 0; p < peeks; ++p) {
                send("enter Image3");
                send("leave Image3");
            }
            send("type " + somme + "\\r");
            send("tick Timer3 7");
        }
        send("tick Timer2 100");
        return points;
    }

    std::vector<std::string> said;

private:
    ChildProcess child_;
};

}  // namespace calquino::reliability
