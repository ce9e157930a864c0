// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input of every kind reaches the player records sooner or later: files that cannot be read,
// a player folder that is no folder, a folder that cannot be written, a full disk, odd names,
// huge histories, hand-edited level lines. Each must give a clear error (the text the error box
// shows) or a refusal, never a stall, and must never cost a pupil what was saved before.
//
// Cases already pinned by records_players_test and records_save_test (refused names, a failing
// call at every step of a save, the error texts) are not repeated here.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <set>
#include <tuple>

#include "records/errors.h"
#include "records/pending.h"
#include "records/player_file.h"
#include "records/player_io.h"
#include "records/whole_number.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kTitle = "Tes r\xC3\xA9sultats :";
const std::string kLou = "*_*\r\n3\r\n" + kTitle + "\r\n14/12/2025 -> Niveau 2 : 11 points.\r\n";

// Runs an operation that must not stall: a reader waiting for ever on a pipe or a device would
// hang the test, so after 10 s the test program stops with a failure instead.
template <typename F>
void withoutStalling(const std::string& what, F operation) {
    auto done = std::async(std::launch::async, operation);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        std::cerr << "FAILED: " << what << " stalls\n";
        std::_Exit(1);
    }
    done.get();
}

// The message of the error an operation raises, or "" when it raises none.
template <typename F>
std::string errorOf(F operation) {
    try {
        operation();
    } catch (const Error& e) {
        // the cause: what follows it says that a result is kept
        const std::string message = e.message();
        return message.substr(0, message.find('\r'));
    }
    return "";
}

// Plays a whole period of the chosen player with the given points, as the pupil would after
// "Jouer", and returns the error of the save at its end ("" when it saved).
std::string playAPeriod(RecordsFixture& f, int points) {
    f.jeu.BitBtn1Click();
    f.jeu.commenceClick();
    f.jeu.state.points = points;
    return errorOf([&] {
        for (int tick = 0; tick < 100; ++tick) f.jeu.Timer2Timer();
    });
}

class BadInput : public ::testing::Test, public RecordsFixture {};

// A Disk whose reads of the chosen files always fail: a file that this account may not read.
class UnreadableFilesDisk : public FailingDisk {
public:
    std::set<std::string> unreadable;
    int open(const std::string& path, OpenMode mode, int& fd) override {
        if (mode == OpenMode::Read && unreadable.count(path)) return EACCES;
        return FailingDisk::open(path, mode, fd);
    }
};

// ---- files that cannot be read

TEST(BadInputFiles, PlayerFileThatCannotBeReadIsReportedAndNeverOverwritten) {
    // After a failed load the history box is empty while "Jouer" may still be enabled from the
    // player loaded before; playing then ended with a save that replaced the file's whole
    // history by that empty box. The save must report the file's error and write nothing.
    struct Row {
        const char* kind;
        std::string levelLine;
        bool unreadable;
        std::string message;
    } rows[] = {
        {"unreadable", "4", true, "Access denied"},
        {"level line abc", "abc", false, "\"abc\" is an invalid integer"},
        {"level line out of range", "2147483648", false, "\"2147483648\" is an invalid integer"},
        {"empty level line", "", false, "\"\" is an invalid integer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        TempFolder base;
        FakeEnvironment env;
        UnreadableFilesDisk disk;
        Jeu jeu{env, disk, base.path};
        const std::string kemu1 = base.path + "/Eleves/KEMU1/";
        fs::create_directories(kemu1);
        writeBytes(kemu1 + "Lou", kLou);
        const std::string bad =
            "*_*\r\n" + row.levelLine + "\r\n" + kTitle + "\r\n13/12/2025 -> Niveau 4 : 9 points.\r\n";
        writeBytes(kemu1 + "Bad", bad);
        if (row.unreadable) disk.unreadable.insert(kemu1 + "Bad");

        jeu.Toutdebut();
        jeu.view.ComboBox1.Text = "Lou";
        jeu.ComboBox1Change();
        jeu.view.ComboBox1.Text = "Bad";
        EXPECT_EQ(errorOf([&] { jeu.ComboBox1Change(); }), row.message);
        ASSERT_TRUE(jeu.view.BitBtn1.Enabled);  // still enabled by Lou's load
        jeu.BitBtn1Click();
        jeu.commenceClick();
        jeu.state.points = 12;
        const std::string saveError = errorOf([&] {
            for (int tick = 0; tick < 100; ++tick) jeu.Timer2Timer();
        });
        EXPECT_EQ(saveError, row.message);
        EXPECT_EQ(fileBytes(kemu1 + "Bad"), bad);
        EXPECT_EQ(jeu.heldResults().size(), 1u);
        // quitting tries again and fails the same way, still writing nothing into the file: the
        // result waits beside the player folder, for the day the file reads again
        EXPECT_EQ(errorOf([&] { jeu.MenuItem4Click(); }), "");
        EXPECT_TRUE(jeu.stopRequested);
        EXPECT_EQ(fileBytes(kemu1 + "Bad"), bad);
        EXPECT_EQ(testing::besidePlayers(base.path + "/Eleves"), (Lines{"EnAttente", "KEMU1"}));
        ASSERT_EQ(findPendingResults(systemDisk(), kemu1, "Bad").size(), 1u);
        EXPECT_EQ(fileBytes(kemu1 + "Lou"), kLou);
    }
}

TEST_F(BadInput, PipeOrDeviceInThePlayerFolderIsRefusedWithoutStalling) {
    // Every entry of the player folder is offered as a player. Reading a pipe would wait for a
    // writer for ever, and reading a device such as /dev/zero never ends: the program would hang
    // in front of the pupils. Both are refused as "Access denied", also when a save comes.
    withPlayers({{"Lou", kLou}});
    ASSERT_EQ(::mkfifo(playerPath("Pipe").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", playerPath("Zero"));
    jeu.Toutdebut();
    EXPECT_EQ(sorted(jeu.view.ComboBox1.Items), (Lines{"Lou", "Pipe", "Zero"}));
    choose("Lou");
    for (const std::string name : {"Pipe", "Zero"}) {
        SCOPED_TRACE(name);
        jeu.view.ComboBox1.Text = name;
        withoutStalling("loading " + name,
                        [&] { EXPECT_EQ(errorOf([&] { jeu.ComboBox1Change(); }), "Access denied"); });
        withoutStalling("saving " + name, [&] { EXPECT_EQ(playAPeriod(*this, 4), "Access denied"); });
        jeu.view.Fini.Visible = false;
        jeu.view.Entree.Visible = true;
    }
    EXPECT_EQ(fs::status(playerPath("Pipe")).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(playerPath("Zero")));
    EXPECT_EQ(fileBytes(playerPath("Lou")), kLou);
}

// ---- the player folder

TEST(BadInputFolders, PlayerFolderThatIsAPlainFileIsReportedAndLeftAlone) {
    // A file named Eleves or KEMU1 (copied there by mistake) stands where the folder should be:
    // start-up goes on with an empty chooser, registering and saving report "Invalid filename",
    // and the file itself is never changed or removed.
    for (const std::string blocked : {"Eleves", "Eleves/KEMU1"}) {
        SCOPED_TRACE(blocked);
        RecordsFixture f;
        fs::create_directories(fs::path(f.base.path + "/" + blocked).parent_path());
        writeBytes(f.base.path + "/" + blocked, "someone's notes\r\n");
        f.jeu.FormCreate();
        EXPECT_TRUE(f.jeu.view.ComboBox1.Items.empty());
        f.jeu.view.Edit2.Text = "Lou";
        EXPECT_EQ(errorOf([&] { f.jeu.Button5Click(); }), "Invalid filename");
        f.choose("Lou");  // a name without a file: nothing to load, nothing reported
        EXPECT_EQ(f.jeu.view.Entree.Caption, "");
        f.jeu.state.points = 5;
        f.jeu.state.enregistre = 0;
        EXPECT_EQ(errorOf([&] { f.jeu.enregistrer("Lou", "line"); }), "Invalid filename");
        EXPECT_EQ(fileBytes(f.base.path + "/" + blocked), "someone's notes\r\n");
        EXPECT_EQ(namesIn(f.base.path), Lines{"Eleves"});
        if (blocked != "Eleves") {
            EXPECT_EQ(namesIn(f.eleves()), Lines{"KEMU1"});
        }
    }
}

// A Disk on a folder that this account may read but not change, as a non-root user sees it.
class ReadOnlyDisk : public FailingDisk {
public:
    int open(const std::string& path, OpenMode mode, int& fd) override {
        if (mode == OpenMode::CreateNew) return EACCES;
        return FailingDisk::open(path, mode, fd);
    }
    int rename(const std::string&, const std::string&) override { return EACCES; }
    int unlink(const std::string&) override { return EACCES; }
    int mkdir(const std::string&) override { return EACCES; }
};

// Lou can still be chosen and played, but registering and saving say "Access denied" and her
// file stays as it was.
void expectReadOnlyFolderRefusesWrites(Disk& disk, const std::string& base) {
    FakeEnvironment env;
    Jeu jeu{env, disk, base};
    jeu.FormCreate();
    EXPECT_EQ(jeu.view.ComboBox1.Items, Lines{"Lou"});
    jeu.view.Edit2.Text = "Max";
    EXPECT_EQ(errorOf([&] { jeu.Button5Click(); }), "Access denied");
    jeu.view.ComboBox1.Text = "Lou";
    jeu.ComboBox1Change();
    EXPECT_EQ(jeu.state.niveau, 3);
    jeu.BitBtn1Click();
    jeu.commenceClick();
    jeu.state.points = 6;
    EXPECT_EQ(errorOf([&] {
                  for (int tick = 0; tick < 100; ++tick) jeu.Timer2Timer();
              }),
              "Access denied");
    EXPECT_EQ(jeu.heldResults().size(), 1u);
    EXPECT_EQ(fileBytes(base + "/Eleves/KEMU1/Lou"), kLou);
    EXPECT_EQ(testing::besidePlayers(base + "/Eleves"), Lines{"KEMU1"});
    EXPECT_EQ(namesIn(base + "/Eleves/KEMU1"), Lines{"Lou"});
}

// A small file system of its own, mounted for one test; tests that need one are skipped where the
// machine does not allow mounting (no root, or a container without the right).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& options) {
        mounted_ = ::mount("tmpfs", folder.path.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder.path.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly() {
        return ::mount(nullptr, folder.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    TempFolder folder;
    std::string why;

private:
    bool mounted_ = false;
};

TEST(BadInputFolders, ReadOnlyFolderRefusesEveryWriteAndKeepsTheFiles) {
    // A classroom folder set read-only by the administrator, as an ordinary account meets it
    // (the tests may run as root, whom permissions do not stop, so through the test double).
    TempFolder base;
    fs::create_directories(base.path + "/Eleves/KEMU1");
    writeBytes(base.path + "/Eleves/KEMU1/Lou", kLou);
    ReadOnlyDisk disk;
    expectReadOnlyFolderRefusesWrites(disk, base.path);
}

TEST(BadInputFolders, ReadOnlyFileSystemRefusesEveryWriteAndKeepsTheFiles) {
    // The same on a real file system mounted read-only (a locked-down school image), where the
    // machine allows mounting one.
    SmallFileSystem fsys("size=1m");
    if (!fsys.mounted()) GTEST_SKIP() << fsys.why;
    fs::create_directories(fsys.folder.path + "/Eleves/KEMU1");
    writeBytes(fsys.folder.path + "/Eleves/KEMU1/Lou", kLou);
    ASSERT_TRUE(fsys.makeReadOnly()) << std::strerror(errno);
    expectReadOnlyFolderRefusesWrites(systemDisk(), fsys.folder.path);
}

TEST(BadInputFolders, FullDiskSaysDiskFullAndKeepsEverySavedHistory) {
    // A disk that fills up during the school year: the save that does not fit is reported, the
    // file keeps its last history, no half-written file or temporary file is left, and once room
    // is made the next save goes through. A real small tmpfs; skipped where mounting is not
    // allowed (the test double's full-disk cases are in records_save_test).
    SmallFileSystem fsys("size=256k");
    if (!fsys.mounted()) GTEST_SKIP() << fsys.why;
    const std::string base = fsys.folder.path;
    FakeEnvironment env;
    Jeu jeu{env, systemDisk(), base};
    jeu.FormCreate();
    jeu.view.Edit2.Text = "Lou";
    jeu.Button5Click();
    const std::string saved = fileBytes(base + "/Eleves/KEMU1/Lou");

    // fill the disk, leaving less room than a save needs
    {
        std::ofstream filler(base + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    jeu.view.Memo1.Lines.push_back(std::string(20000, 'h'));  // a history the disk cannot take
    jeu.state.points = 4;
    jeu.state.enregistre = 0;
    EXPECT_EQ(errorOf([&] { jeu.enregistrer("Lou", "14/12/2025 -> Niveau 1 : 4 points."); }),
              "Disk Full");
    EXPECT_EQ(fileBytes(base + "/Eleves/KEMU1/Lou"), saved);
    jeu.view.Edit2.Text = "Max";
    EXPECT_EQ(errorOf([&] { jeu.Button5Click(); }), "Disk Full");
    EXPECT_EQ(namesIn(base + "/Eleves/KEMU1"), Lines{"Lou"});
    EXPECT_EQ(testing::besidePlayers(base + "/Eleves"), Lines{"KEMU1"});

    fs::remove(base + "/filler");
    jeu.rattraper();  // the result kept is saved once there is room
    EXPECT_EQ(readPlayerFile(fileBytes(base + "/Eleves/KEMU1/Lou")).history,
              (Lines{kTitle, std::string(20000, 'h'), "14/12/2025 -> Niveau 1 : 4 points."}));
}

// ---- names

TEST_F(BadInput, NamesAtTheFileSystemsLengthLimit) {
    // A name is one entry of the folder, at most 255 bytes (UTF-8 letters count two): up to the
    // limit a pupil registers and saves; past it registering and saving say why, the chooser
    // treats the typed name as one without a file, and nothing is written anywhere.
    jeu.Toutdebut();
    std::string e;
    for (int i = 0; i < 127; ++i) e += "\xC3\xA9";  // 254 bytes
    for (const std::string& name : {std::string(255, 'a'), e}) {
        SCOPED_TRACE(name.size());
        registerPlayer(name);
        EXPECT_EQ(jeu.state.joueur, name);
        EXPECT_EQ(playAPeriod(*this, 2), "");
        EXPECT_EQ(readPlayerFile(fileBytes(playerPath(name))).history.size(), 2u);
        jeu.view.Fini.Visible = false;
        jeu.view.Entree.Visible = true;
    }
    const Lines registered = namesIn(kemu1());
    for (const std::string& name : {std::string(256, 'a'), e + "\xC3\xA9", std::string(300, 'b')}) {
        SCOPED_TRACE(name.size());
        jeu.view.Edit2.Text = name;
        EXPECT_EQ(errorOf([&] { jeu.Button5Click(); }), "Unknown Run-Time error : 036");
        jeu.view.Entree.Caption = "Qui joue ?";
        EXPECT_EQ(errorOf([&] { choose(name); }), "");
        EXPECT_EQ(jeu.view.Entree.Caption, "");
        jeu.state.points = 3;
        jeu.state.enregistre = 0;
        EXPECT_EQ(errorOf([&] { jeu.enregistrer(name, "line"); }), "Unknown Run-Time error : 036");
        EXPECT_EQ(namesIn(kemu1()), registered);
        EXPECT_EQ(besidePlayers(), Lines{"KEMU1"});
    }
}

// ---- big histories

TEST_F(BadInput, TenMegabyteHistoryIsLoadedAndSavedWhole) {
    // Years of play, or a file filled by hand: every line comes back and the save adds exactly
    // one, whether the 10 MB are many short lines or one single line.
    std::string many = "*_*\r\n5\r\n" + kTitle + "\r\n";
    std::size_t lines = 0;
    while (many.size() < 10'000'000) {
        many += "14/12/2025 -> Niveau 5 : " + std::to_string(lines % 40) + " points.\r\n";
        ++lines;
    }
    const std::string single = "*_*\r\n5\r\n" + std::string(10'000'000, 'z') + "\r\n";
    for (const auto& [what, bytes, count] :
         {std::tuple{"many lines", many, lines + 1}, std::tuple{"one line", single, std::size_t{1}}}) {
        SCOPED_TRACE(what);
        withPlayers({{"Lou", bytes}});
        choose("Lou");
        ASSERT_EQ(jeu.view.Memo1.Lines.size(), count);
        EXPECT_EQ(jeu.state.niveau, 5);
        EXPECT_EQ(playAPeriod(*this, 3), "");
        const std::string line = "14/12/2025 -> Niveau 5 : 3 points.";
        EXPECT_EQ(fileBytes(playerPath("Lou")), bytes + line + "\r\n");
        EXPECT_EQ(jeu.view.Memo1.Lines.size(), count + 1);
        jeu.view.Fini.Visible = false;
        jeu.view.Entree.Visible = true;
    }
}

// ---- level lines

TEST_F(BadInput, OddLevelLinesLoadPlayAndSaveBackOrFailClearly) {
    // Level lines edited by hand. Those that convert give their value, the period is played at
    // the level the rules make of it (above 8 is played as 8, below 1 keeps the last band), and
    // the saved level line is the plain decimal of the level reached.
    struct Loaded {
        std::string line;
        std::int32_t level, savedLevel;  // after a period of 10 points
    } loaded[] = {
        {"0", 0, 1},
        {"-5", -5, -4},
        {"9", 9, 9},
        {"+3", 3, 4},
        {" \t3", 3, 4},
        {"03", 3, 4},
        {"%11", 3, 4},
        {"&7", 7, 8},
        {"0x8", 8, 9},
        {"$FFFFFFFF", -1, 0},
        {"2147483647", INT32_MAX, 9},
        {"-2147483648", INT32_MIN, INT32_MIN + 1},
    };
    withPlayers({});
    for (const Loaded& row : loaded) {
        SCOPED_TRACE(row.line);
        writeBytes(playerPath("P"), "*_*\r\n" + row.line + "\r\n" + kTitle + "\r\n");
        choose("P");
        EXPECT_EQ(jeu.state.niveau, row.level);
        EXPECT_EQ(playAPeriod(*this, 10), "");
        const PlayerFileLines saved = readPlayerFile(fileBytes(playerPath("P")));
        EXPECT_EQ(saved.levelLine, intToStr(row.savedLevel));
        EXPECT_EQ(saved.history.size(), 2u);
        jeu.view.Fini.Visible = false;
        jeu.view.Entree.Visible = true;
    }

    // Those that do not convert name the line in the message, and the file stays as it was.
    for (const std::string& line :
         Lines{" ", "3\t", "1e3", "3.0", "--3", "\xEF\xBC\x93", "0x", "$100000000",
               "\xEF\xBB\xBF"
               "3",
               std::string(255, ' ') + "3"}) {
        SCOPED_TRACE(line);
        const std::string bytes = "*_*\r\n" + line + "\r\n" + kTitle + "\r\n";
        writeBytes(playerPath("P"), bytes);
        jeu.view.ComboBox1.Text = "P";
        EXPECT_EQ(errorOf([&] { jeu.ComboBox1Change(); }), "\"" + line + "\" is an invalid integer");
        EXPECT_EQ(fileBytes(playerPath("P")), bytes);
    }
}

}  // namespace
}  // namespace calquino::testing
