// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests share: a throw-away working folder on the real file system, a Disk double that
// passes every call to the real file system except one chosen call, which it fails with a chosen
// errno, small file helpers, and a game in its own working folder with a few moves of the pupil.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/jeu.h"
#include "records/disk.h"
#include "records/errors.h"
#include "records/lock.h"
#include "tests/fake_environment.h"

namespace calquino::testing {

enum class Call { Open, Read, Write, Fsync, Close, Rename, Unlink, Mkdir, Stat, List, Hide, WhoAmI };

inline const char* callName(Call call) {
    static const char* const names[] = {"open",   "read",  "write", "fsync", "close", "rename",
                                        "unlink", "mkdir", "stat",  "list",  "hide",  "whoAmI"};
    return names[static_cast<int>(call)];
}

// The clock of a test's disks: it stands still but when a lock waits, and then moves by step
// milliseconds a pause (the pause asked for when step is 0), so that a lock seen abandoned for
// kStaleLockSeconds is a matter of one or two tries and a wait of seconds takes none. What the
// process has seen of the locks is forgotten at both ends.
class SteppingClock {
public:
    explicit SteppingClock(long long step = 0) : step(step) { forgetLockObservations(); }
    virtual ~SteppingClock() { forgetLockObservations(); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;
    virtual void pause(int milliseconds) { now += step ? step : milliseconds; }
    long long step;
    long long now = 1'000'000;
};

class FailingDisk : public Disk {
public:
    FailingDisk() = default;
    explicit FailingDisk(SteppingClock* stepping) : clock(stepping) {}

    // The nth call (counted from 1) of the given kind fails with err and is not made.
    void failAt(Call call, int nth, int err) { faults_.push_back({call, nth, err, false}); }
    // True when every planned failure has happened.
    bool failed() const {
        return std::all_of(faults_.begin(), faults_.end(), [](const Fault& f) { return f.hit; });
    }

    std::map<Call, int> calls;
    std::size_t maxWrite = 0;          // when not 0, no write takes more bytes than this
    std::vector<std::string> hidden;   // folders given the hidden attribute
    std::vector<std::string> created;  // folders created

    int open(const std::string& path, OpenMode mode, int& fd) override {
        if (int e = planned(Call::Open)) return e;
        return real_.open(path, mode, fd);
    }
    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        if (int e = planned(Call::Read)) return e;
        return real_.read(fd, buffer, size, got);
    }
    int readAt(int fd, long long offset, char* buffer, std::size_t size, std::size_t& got) override {
        if (int e = planned(Call::Read)) return e;
        return real_.readAt(fd, offset, buffer, size, got);
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        if (int e = planned(Call::Write)) return e;
        return real_.write(fd, data, maxWrite && size > maxWrite ? maxWrite : size, written);
    }
    int fsync(int fd) override {
        if (int e = planned(Call::Fsync)) return e;
        return real_.fsync(fd);
    }
    // A failed close still releases the descriptor, as the system's does.
    int close(int fd) override {
        int e = planned(Call::Close);
        int r = real_.close(fd);
        return e ? e : r;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (int e = planned(Call::Rename)) return e;
        return real_.rename(from, to);
    }
    int unlink(const std::string& path) override {
        if (int e = planned(Call::Unlink)) return e;
        return real_.unlink(path);
    }
    int mkdir(const std::string& path) override {
        if (int e = planned(Call::Mkdir)) return e;
        int r = real_.mkdir(path);
        if (r == 0) created.push_back(path);
        return r;
    }
    int stat(const std::string& path, FileInfo& info) override {
        if (int e = planned(Call::Stat)) return e;
        return real_.stat(path, info);
    }
    int list(const std::string& folder, std::vector<FolderEntry>& entries) override {
        if (int e = planned(Call::List)) return e;
        return real_.list(folder, entries);
    }
    int hide(const std::string& path) override {
        if (int e = planned(Call::Hide)) return e;
        hidden.push_back(path);
        return real_.hide(path);
    }
    int whoAmI(std::string& computer, long long& process) override {
        if (int e = planned(Call::WhoAmI)) return e;
        return real_.whoAmI(computer, process);
    }
    bool processRuns(long long process) override { return real_.processRuns(process); }
    std::string processScope() override { return real_.processScope(); }
    long long monotonicMilliseconds() override {
        return clock ? clock->now : real_.monotonicMilliseconds();
    }
    void pause(int milliseconds) override {
        if (clock)
            clock->pause(milliseconds);
        else
            real_.pause(milliseconds);
    }
    std::uint64_t randomBits() override { return real_.randomBits(); }

    SteppingClock* clock = nullptr;  // the system's clock when null

private:
    struct Fault {
        Call call;
        int nth;
        int err;
        bool hit;
    };
    int planned(Call call) {
        const int n = ++calls[call];
        for (auto& f : faults_)
            if (f.call == call && f.nth == n) {
                f.hit = true;
                return f.err;
            }
        return 0;
    }
    Disk& real_ = systemDisk();
    std::vector<Fault> faults_;
};

// A fresh folder under the system's temporary folder (or under the folder given), removed with
// everything in it at the end.
class TempFolder {
public:
    // A name of random letters, created only if nobody holds it (create_directory says false
    // for a name taken), as mkdtemp does.
    explicit TempFolder(const std::string& under = "") {
        static std::random_device seed;
        static std::mt19937_64 random(seed());
        const std::filesystem::path base =
            under.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(under);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = "calquino-test-";
            for (int i = 0; i < 10; ++i) name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
            if (std::filesystem::create_directory(base / name)) {
                path = (base / name).string();
                return;
            }
        }
        throw std::runtime_error("no temporary folder");
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

// A path of the program's UTF-8 text (on Windows a narrow string would be read in the ANSI code
// page).
inline std::filesystem::path utf8Path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(utf8Path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(utf8Path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(utf8Path(folder), ec)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The names in the folder Eleves that holds the player folder, but for the folder of the
// players' locks, whose locks come last as "Verrous/<name>": {"KEMU1"} when no lock and no
// temporary file is left.
inline std::vector<std::string> besidePlayers(const std::string& eleves) {
    std::vector<std::string> names;
    for (const std::string& name : namesIn(eleves))
        if (name != "Verrous") names.push_back(name);
    for (const std::string& lock : namesIn(eleves + "/Verrous")) names.push_back("Verrous/" + lock);
    return names;
}

// The first line of an error's message: the cause, before what the program adds about a result
// it keeps ("\rLe résultat de Lou est gardé ...").
inline std::string causeOf(const std::exception& e) {
    const std::string message = errorMessage(e);
    return message.substr(0, message.find('\r'));
}

inline std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The system's path separator, which the program writes between folder names.
inline const std::string kSep(1, static_cast<char>(std::filesystem::path::preferred_separator));

// A game whose player folder lies in a fresh temporary base folder, reached through the double.
struct RecordsFixture {
    TempFolder base;
    FakeEnvironment env;
    FailingDisk disk;
    Jeu jeu{env, disk, base.path};

    std::string eleves() const { return base.path + kSep + "Eleves" + kSep; }
    std::string kemu1() const { return eleves() + "KEMU1" + kSep; }
    std::string playerPath(const std::string& name) const { return kemu1() + name; }

    // The player folder as a first start leaves it, with the given player files.
    void withPlayers(const std::map<std::string, std::string>& files) {
        std::filesystem::create_directories(kemu1());
        for (const auto& [name, bytes] : files) writeBytes(playerPath(name), bytes);
    }
    std::string playerBytes(const std::string& name) const { return fileBytes(playerPath(name)); }
    std::vector<std::string> besidePlayers() const { return testing::besidePlayers(eleves()); }
    // Registers a player as the pupil would: types the name into Edit2 and clicks "Inscrire".
    void registerPlayer(const std::string& name) {
        jeu.view.Edit2.Text = name;
        jeu.Button5Click();
    }
    // Types text into the chooser, as every keystroke does.
    void choose(const std::string& name) {
        jeu.view.ComboBox1.Text = name;
        jeu.ComboBox1Change();
    }
};

inline constexpr char kTitleOnly[] = "*_*\r\n3\r\nTes résultats :\r\n";

// The same game started as the program starts it, with the moves of a play period.
class GameTest : public ::testing::Test, public RecordsFixture {
protected:
    GameTest() { jeu.FormCreate(); }

    // The ready screen and then "Commencer" at the given level.
    void startPlay(std::int32_t level) {
        jeu.state.niveau = level;
        jeu.jouer();
        jeu.commenceClick();
    }

    // Types the text and confirms it with Enter.
    void confirm(const std::string& text) {
        jeu.view.Edit1.Text = text;
        char32_t enter = kReturnKey;
        jeu.Edit1KeyPress(enter);
    }
    void answerRight() { confirm(std::to_string(jeu.state.somme)); }
    void answerWrong() { confirm(std::to_string(jeu.state.somme % 9 + 1)); }  // sums are 1..9

    void pauseTicks(int n) {
        for (int i = 0; i < n; ++i) jeu.Timer3Timer();
    }
    void clockTicks(int n) {
        for (int i = 0; i < n; ++i) jeu.Timer2Timer();
    }
};

inline const std::string kCaptionStart = " Trouver le résoultat d'une somme. Tu es ";
inline std::string captionFor(const std::string& player, int level) {
    return kCaptionStart + player + " et tu joues au niveau " + std::to_string(level) + ".";
}

}  // namespace calquino::testing
