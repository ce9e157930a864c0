// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// calquino-reliability-saver: one pupil's results saved in a loop, through the real rules and the
// real file system, for the crash-safety and concurrency tests.
//
//   calquino-reliability-saver BASE NAME WRITER PADDING ROUNDS [GO]
//
// Starts as the program does in the working folder BASE (player folder BASE/Eleves/KEMU1),
// chooses NAME (registering it when it has no file), prints "ready", then saves ROUNDS results
// (0: until killed), each a whole new history (see saved_file.h), printing
// "saved <round> <begin> <end>" after each save has returned, with the steady clock (the same for
// every process) in microseconds before and after the save. When the path GO is given, the saves
// wait until something exists there, so that two savers begin together. Rounds go on from the
// round of the file found at start. Writes go to the system 4 KiB at a time, so that a kill lands
// inside a save more often. Exit code 0, or 1 with "error: <text>" when an operation fails.
//
// With PADDING "marks", each save is one result of a play period instead, the line
// "mark <writer> <round>", saved as the game saves a period's result (the history loaded again
// after each save, a result that cannot be saved kept and saved at the next chance): a save that
// fails prints "held <round> <error>" and the rounds go on. ROUNDS 0 then saves until SIGTERM. At
// the end, what is still kept gets tries for up to 30 s, then goes to the pending files as at the
// program's end, and the saver prints "done" (or "error: <text>"). Counting the marks in the
// player file and the pending files then tells results lost, saved twice or in another file.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "game/jeu.h"
#include "records/disk.h"
#include "records/errors.h"
#include "records/player_file.h"
#include "records/whole_number.h"
#include "tests/fake_environment.h"
#include "tests/reliability/saved_file.h"

namespace {

using namespace calquino;

class SmallWritesDisk : public Disk {
public:
    int open(const std::string& p, OpenMode m, int& fd) override { return real_.open(p, m, fd); }
    int read(int fd, char* b, std::size_t n, std::size_t& got) override {
        return real_.read(fd, b, n, got);
    }
    int readAt(int fd, long long at, char* b, std::size_t n, std::size_t& got) override {
        return real_.readAt(fd, at, b, n, got);
    }
    int write(int fd, const char* d, std::size_t n, std::size_t& written) override {
        return real_.write(fd, d, n > 4096 ? 4096 : n, written);
    }
    int fsync(int fd) override { return real_.fsync(fd); }
    int close(int fd) override { return real_.close(fd); }
    int rename(const std::string& a, const std::string& b) override { return real_.rename(a, b); }
    int unlink(const std::string& p) override { return real_.unlink(p); }
    int mkdir(const std::string& p) override { return real_.mkdir(p); }
    int stat(const std::string& p, FileInfo& i) override { return real_.stat(p, i); }
    int list(const std::string& f, std::vector<FolderEntry>& e) override { return real_.list(f, e); }
    int hide(const std::string& p) override { return real_.hide(p); }
    int whoAmI(std::string& c, long long& p) override { return real_.whoAmI(c, p); }
    bool processRuns(long long p) override { return real_.processRuns(p); }
    std::string processScope() override { return real_.processScope(); }

private:
    Disk& real_ = systemDisk();
};

long long microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(const std::string& line) {
    const std::string out = line + "\n";
    // One write per line, unbuffered: what the test reads was said before the kill.
    if (::write(1, out.data(), out.size()) < 0) std::exit(1);
}

volatile sig_atomic_t endAsked = 0;

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// The marks mode: one result line per save, as the game saves the result of a play period.
int saveMarks(Jeu& jeu, const std::string& name, const std::string& writer, long rounds) {
    ::signal(SIGTERM, [](int) { endAsked = 1; });
    for (long round = 1; (rounds == 0 || round <= rounds) && !endAsked; ++round) {
        jeu.state.points = 3;
        jeu.state.enregistre = 0;
        const long long begin = microseconds();
        try {
            jeu.enregistrer(name, "mark " + writer + " " + std::to_string(round));
            say("saved " + std::to_string(round) + " " + std::to_string(begin) + " " +
                std::to_string(microseconds()));
        } catch (const std::exception& e) {
            say("held " + std::to_string(round) + " " + oneLine(errorMessage(e)));
        }
    }
    // Tried almost without a pause, so that two savers that wait for one abandoned lock find it
    // abandoned at nearly the same moment.
    const long long until = microseconds() + 30'000'000;
    while (jeu.hasHeld() && microseconds() < until) {
        jeu.rattraper();
        if (jeu.hasHeld()) ::usleep(20000);
    }
    jeu.garderEnAttente();
    say("done");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: calquino-reliability-saver BASE NAME WRITER PADDING ROUNDS [GO]\n");
        return 2;
    }
    const std::string base = argv[1], name = argv[2], writer = argv[3];
    const bool marks = std::string(argv[4]) == "marks";
    const int padding = marks ? 0 : std::atoi(argv[4]);
    const long rounds = std::atol(argv[5]);
    try {
        testing::FakeEnvironment env;
        SmallWritesDisk disk;
        Jeu jeu(env, disk, base);
        jeu.FormCreate();
        jeu.view.ComboBox1.Text = name;
        jeu.ComboBox1Change();
        if (!jeu.view.BitBtn1.Enabled) {
            jeu.view.Edit2.Text = name;
            jeu.Button5Click();  // refused when another saver registered the name first
            jeu.view.ComboBox1.Text = name;
            jeu.ComboBox1Change();
        }
        if (marks) {
            say("ready");
            if (argc == 7) {
                struct stat st;
                while (::stat(argv[6], &st) != 0) ::usleep(1000);
            }
            return saveMarks(jeu, name, writer, rounds);
        }
        long round = 0;
        if (!jeu.view.Memo1.Lines.empty()) {
            const reliability::SavedFile found =
                reliability::examine(formatPlayerFile(intToStr(jeu.state.niveau), jeu.view.Memo1.Lines));
            if (found.whole && found.writer == writer) round = found.round;
        }
        say("ready");
        if (argc == 7) {
            struct stat st;
            while (::stat(argv[6], &st) != 0) ::usleep(1000);
        }
        for (long i = 0; rounds == 0 || i < rounds; ++i) {
            ++round;
            jeu.view.Memo1.Lines = reliability::historyOfRound(writer, round, padding);
            const std::string before = formatPlayerFile(intToStr(jeu.state.niveau), jeu.view.Memo1.Lines);
            jeu.state.points = 3;
            jeu.state.enregistre = 0;
            const long long begin = microseconds();
            jeu.enregistrer(name, reliability::closingLine(writer, round, before));
            say("saved " + std::to_string(round) + " " + std::to_string(begin) + " " +
                std::to_string(microseconds()));
        }
    } catch (const std::exception& e) {
        say(std::string("error: ") + e.what());
        return 1;
    }
    return 0;
}
