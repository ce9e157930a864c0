// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Registering, listing, loading and saving players, on a real temporary folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "records/errors.h"
#include "records/player_io.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kTitle = "Tes r\xC3\xA9sultats :";
const std::string kLouSaved = "14/12/2025 -> Niveau 1 : 12 points.";

class Players : public ::testing::Test, public RecordsFixture {};

// ---- Toutdebut

TEST_F(Players, FirstStartCreatesTheFoldersAndListsNothing) {
    // The very first start in a classroom folder must prepare the player folder by itself.
    jeu.view.ComboBox1.Items = {"stale"};
    jeu.Toutdebut();
    EXPECT_TRUE(fs::is_directory(kemu1()));
    EXPECT_EQ(disk.hidden, Lines{jeu.state.dossier});
    EXPECT_TRUE(jeu.view.ComboBox1.Items.empty());
    EXPECT_EQ(jeu.view.ComboBox1.Text, "Qui joue ?");
}

TEST_F(Players, ListingOffersEveryPlainFileButNoFolder) {
    // Subfolders are not players; hidden files and files that are no player file still are.
    withPlayers({{"Lou", "*_*\r\n1\r\n"}, {".cache", "x"}, {"notes.txt", "hello"}});
    fs::create_directory(kemu1() + "sub");
    jeu.view.ComboBox1.Text = "Lou";
    jeu.Toutdebut();
    EXPECT_EQ(sorted(jeu.view.ComboBox1.Items), (Lines{".cache", "Lou", "notes.txt"}));
    EXPECT_EQ(jeu.view.ComboBox1.Text, "Qui joue ?");
    // an existing folder is left as it is
    EXPECT_TRUE(disk.created.empty());
    EXPECT_TRUE(disk.hidden.empty());
    EXPECT_EQ(fileBytes(playerPath("Lou")), "*_*\r\n1\r\n");
}

TEST_F(Players, ListingKeepsTheSystemsOrder) {
    // The chooser is not sorted: it shows the folder in the order the system lists it.
    // The expected order comes from the C++ library's own walk of the folder, not from Disk.
    withPlayers({});
    for (const char* name : {"b", "a", "c", "Lou", "zed", "m"}) writeBytes(playerPath(name), "");
    Lines expected;
    for (const auto& entry : fs::directory_iterator(kemu1()))
        expected.push_back(entry.path().filename().string());
    ASSERT_NE(expected, sorted(expected))
        << "this file system lists in name order; the test proves nothing here";
    jeu.Toutdebut();
    EXPECT_EQ(jeu.view.ComboBox1.Items, expected);
}

TEST_F(Players, FolderThatCannotBeMadeOrListedLeavesTheListEmptySilently) {
    // A file named KEMU1 blocks the folder: start-up must still go on, with an empty chooser.
    fs::create_directories(eleves());
    writeBytes(eleves() + "KEMU1", "");
    jeu.view.ComboBox1.Items = {"stale"};
    EXPECT_NO_THROW(jeu.Toutdebut());
    EXPECT_TRUE(jeu.view.ComboBox1.Items.empty());
    EXPECT_EQ(jeu.view.ComboBox1.Text, "Qui joue ?");
    EXPECT_TRUE(disk.hidden.empty());

    // and a listing that fails is just as silent
    RecordsFixture other;
    other.withPlayers({{"Lou", ""}});
    other.disk.failAt(Call::List, 1, EIO);
    EXPECT_NO_THROW(other.jeu.Toutdebut());
    EXPECT_TRUE(other.jeu.view.ComboBox1.Items.empty());
}

// ---- registering

TEST_F(Players, RegisteringLouWritesHerFileAndLoadsHer) {
    // The first thing every pupil does; the file bytes are what later starts read back.
    jeu.Toutdebut();
    registerPlayer("Lou");
    EXPECT_EQ(fileBytes(playerPath("Lou")), "*_*\r\n1\r\n" + kTitle + "\r\n");
    EXPECT_EQ(jeu.view.ComboBox1.Items, Lines{"Lou"});
    EXPECT_EQ(jeu.view.ComboBox1.Text, "Lou");
    EXPECT_EQ(jeu.state.joueur, "Lou");
    EXPECT_EQ(jeu.view.Memo1.Lines, Lines{kTitle});
    EXPECT_EQ(jeu.state.niveau, 1);
    EXPECT_TRUE(jeu.view.BitBtn1.Enabled);
    EXPECT_EQ(jeu.view.Form1.Caption, captionFor("Lou", 1));
    EXPECT_EQ(jeu.view.Edit2.Text, "Lou");
    // nothing but the player file is left behind
    EXPECT_EQ(besidePlayers(), Lines{"KEMU1"});
}

TEST_F(Players, NewFilesGetTheUsualPermissions) {
    // Pupils share the computer: a player file must be as readable as any file the user makes,
    // not private to one account.
    jeu.Toutdebut();
    registerPlayer("Lou");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat(playerPath("Lou").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(Players, RefusedNamesOnlyShowThePrompt) {
    // Each refusal must leave everything but the entry panel's caption alone, and write nothing.
    // Names that would leave the player folder or are not one plain entry, and "null" (the name
    // of no player, whose results could never be saved), are refused like the others.
    const std::string refused[] = {"",
                                   " ",
                                   "Inscrire nouveau joueur ici.",
                                   "Lou",
                                   "tab\there",
                                   "line\nfeed",
                                   "null",
                                   std::string("del\x7F"),
#ifndef _WIN32  // Windows cannot hold these at all: its own test says "Invalid filename"
                                   "a/b",
                                   "../Lou2",
                                   "a\\b",
                                   ".",
                                   ".."
#endif
    };
    withPlayers({{"Lou", "*_*\r\n4\r\n" + kTitle + "\r\n"}});
    jeu.Toutdebut();
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        jeu.view.Entree.Caption = "";
        registerPlayer(name);
        EXPECT_EQ(jeu.view.Entree.Caption, "Qui joue ?");
        EXPECT_EQ(jeu.view.Edit2.Text, name);
        EXPECT_EQ(jeu.state.joueur, "");
        EXPECT_EQ(namesIn(kemu1()), Lines{"Lou"});
        EXPECT_EQ(namesIn(eleves()), Lines{"KEMU1"});
    }
    EXPECT_EQ(fileBytes(playerPath("Lou")), "*_*\r\n4\r\n" + kTitle + "\r\n");
}

TEST_F(Players, TwoBlanksAndOtherOddNamesAreAccepted) {
    // Only the listed texts are refused: two blanks, blanks around a name and "Null" are names.
    jeu.Toutdebut();
#ifdef _WIN32
    // Windows drops the blanks at the end of a file name: "  " names the folder itself there.
    const auto names = {" Lou", "Null", "\xC3\x89lise"};
#else
    const auto names = {"  ", " Lou ", "Null", "\xC3\x89lise"};
#endif
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        registerPlayer(name);
        EXPECT_EQ(fileBytes(playerPath(name)), "*_*\r\n1\r\n" + kTitle + "\r\n");
        EXPECT_EQ(jeu.state.joueur, name);
    }
    EXPECT_EQ(jeu.view.ComboBox1.Items.size(), names.size());
}

TEST(WindowsNames, NamesWindowsWouldChangeOrCannotHold) {
    // A final dot or blank is dropped by Windows; the device names are devices in every folder,
    // with any extension and in any case.
    const char* refused[] = {"Noé.",    "Léa ", ".",      "..",      "a<b",     "a>b",
                             "a:b",     "a\"b", "a/b",    "a\\b",    "a|b",     "a?b",
                             "a*b",     "CON",  "con",    "Prn.tsv", "aux.",    "NUL .txt",
                             "nul.a.b", "COM1", "com9.x", "LPT1",    "lpt9.tsv"};
    for (const std::string name : refused) EXPECT_TRUE(windowsRefusesName(name)) << name;
    const char* kept[] = {"Noé",  " Lou", ".Lou", "L.ou",     "CONrad", "Con-Lou", "COM", "COM10",
                          "COM0", "LPT",  "NULL", "AUXI.tsv", "a.b",    "Élise",   "PR N"};
    for (const std::string name : kept) EXPECT_FALSE(windowsRefusesName(name)) << name;
}

// The system's disk seen through a folder that folds case, as a Windows share or a case-folding
// folder mounted on Linux: a name finds a file whose name differs from it only by case.
class FoldingDisk : public FailingDisk {
public:
    int stat(const std::string& path, FileInfo& info) override {
        const int err = FailingDisk::stat(path, info);
        if (err != ENOENT) return err;
        const std::string folder = parentFolder(path);
        std::vector<FolderEntry> entries;
        if (folder.empty() || FailingDisk::list(folder, entries) != 0) return err;
        const std::string name = lower(path.substr(folder.size()));
        for (const auto& entry : entries)
            if (lower(entry.name) == name) return FailingDisk::stat(folder + entry.name, info);
        return err;
    }

private:
    static std::string lower(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }
};

TEST(CaseFolding, ANameTakenInAnotherCaseIsToldAndWritesNothing) {
    TempFolder base;
    FakeEnvironment env;
    FoldingDisk disk;
    Jeu jeu{env, disk, base.path};
    const std::string kemu1 = base.path + kSep + "Eleves" + kSep + "KEMU1" + kSep;
    jeu.FormCreate();
    jeu.view.Edit2.Text = "Léa";
    jeu.Button5Click();
    const std::string lea = fileBytes(kemu1 + "Léa");
    for (const std::string name : {"léa", "LéA"}) {
        SCOPED_TRACE(name);
        jeu.view.Edit2.Text = name;
        try {
            jeu.Button5Click();
            ADD_FAILURE() << "registered";
        } catch (const IoError& e) {
            EXPECT_EQ(errorMessage(e), kNameTakenText);
        }
        EXPECT_EQ(jeu.state.joueur, "Léa");
    }
    EXPECT_EQ(fileBytes(kemu1 + "Léa"), lea);
    EXPECT_EQ(namesIn(kemu1), Lines{"Léa"});
    // The very name again is refused as before, without a word.
    jeu.view.Edit2.Text = "Léa";
    jeu.Button5Click();
    EXPECT_EQ(jeu.view.Entree.Caption, "Qui joue ?");
}

TEST_F(Players, NameTooLongReportsTheFileSystemsError) {
    // The path is never cut: a name the file system cannot hold fails with its own error
    // (ENAMETOOLONG, 36) instead of silently registering a shorter name.
    jeu.Toutdebut();
    const std::string name(300, 'a');
    jeu.view.Edit2.Text = name;
    try {
        jeu.Button5Click();
        ADD_FAILURE() << "registered";
    } catch (const IoError& e) {
#ifndef _WIN32  // Windows names the fault by a code of its own, which varies between its versions
        EXPECT_STREQ(e.what(), "Unknown Run-Time error : 036");
#endif
    }
    EXPECT_EQ(namesIn(kemu1()), Lines{});
    EXPECT_EQ(besidePlayers(), Lines{"KEMU1"});
    EXPECT_EQ(jeu.view.ComboBox1.Text, "Qui joue ?");  // the chooser was not rebuilt nor loaded
}

TEST_F(Players, RegisteringWithoutPlayerFolderSaysInvalidFilename) {
    // When the folder could not be made, the registration is where the pupil hears of it.
    jeu.view.Edit2.Text = "Lou";
    try {
        jeu.Button5Click();
        ADD_FAILURE() << "registered";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "Invalid filename");
    }
    fs::create_directories(eleves());  // the temporary file's folder exists, KEMU1 does not
    try {
        jeu.Button5Click();
        ADD_FAILURE() << "registered";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "Invalid filename");
    }
    EXPECT_EQ(namesIn(eleves()), Lines{});
}

TEST_F(Players, RegisteringOverAFolderIsAccessDenied) {
    // A folder of the same name is not a player, so the name passes the tests, but it cannot be
    // replaced by a file.
    withPlayers({});
    fs::create_directory(kemu1() + "Lou");
    jeu.view.Edit2.Text = "Lou";
    try {
        jeu.Button5Click();
        ADD_FAILURE() << "registered";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "Access denied");
    }
    EXPECT_TRUE(fs::is_directory(kemu1() + "Lou"));
    EXPECT_EQ(besidePlayers(), Lines{"KEMU1"});
}

TEST_F(Players, DoubleClickEmptiesTheRegistrationBoxAndFocusesIt) {
    // The prompt text must go away in one gesture before the pupil types a name.
    jeu.Edit2DblClick();
    EXPECT_EQ(jeu.view.Edit2.Text, "");
    EXPECT_EQ(env.focused, Lines{"Edit2"});
}

// ---- loading

TEST_F(Players, TypingIntoTheChooserLoadsEachPrefixThatIsAPlayer) {
    // Each keystroke loads; past the last player name the earlier load's level, caption and
    // "Jouer" stay, but "Jouer" then does nothing for the typed name.
    withPlayers(
        {{"Lo", "*_*\r\n3\r\n" + kTitle + "\r\nlo\r\n"}, {"Lou", "*_*\r\n5\r\n" + kTitle + "\r\n"}});
    jeu.Toutdebut();
    choose("L");
    EXPECT_EQ(jeu.state.joueur, "L");
    EXPECT_FALSE(jeu.view.BitBtn1.Enabled);
    choose("Lo");
    EXPECT_EQ(jeu.state.niveau, 3);
    EXPECT_EQ(jeu.view.Memo1.Lines, (Lines{kTitle, "lo"}));
    EXPECT_EQ(jeu.view.Form1.Caption, captionFor("Lo", 3));
    choose("Lou");
    EXPECT_EQ(jeu.state.niveau, 5);
    EXPECT_EQ(jeu.view.Memo1.Lines, Lines{kTitle});
    EXPECT_EQ(jeu.view.Form1.Caption, captionFor("Lou", 5));
    EXPECT_TRUE(jeu.view.BitBtn1.Enabled);
    for (const std::string typed : {"Loui", "Louis", "Louise"}) {
        jeu.view.Entree.Caption = "Qui joue ?";
        choose(typed);
        EXPECT_EQ(jeu.state.joueur, typed);
        EXPECT_TRUE(jeu.view.Memo1.Lines.empty());
        EXPECT_EQ(jeu.view.Entree.Caption, "");
    }
    EXPECT_EQ(jeu.state.niveau, 5);
    EXPECT_EQ(jeu.view.Form1.Caption, captionFor("Lou", 5));
    EXPECT_TRUE(jeu.view.BitBtn1.Enabled);
    jeu.BitBtn1Click();
    EXPECT_TRUE(jeu.view.Entree.Visible);
    EXPECT_TRUE(jeu.view.BitBtn1.Enabled);
}

TEST_F(Players, LevelLineIsReadByTheWholeNumberRules) {
    // The level line may have been edited by hand; every accepted form gives its value.
    const std::pair<std::string, int> rows[] = {{"*_*\r\n 3\r\n", 3},
                                                {"*_*\r\n-2\r\n", -2},
                                                {"*_*\r\n$A\r\n", 10},
                                                {"*_*\n3", 3},
                                                {"*_*\r7\r", 7}};
    withPlayers({});
    for (const auto& [bytes, level] : rows) {
        SCOPED_TRACE(bytes);
        writeBytes(playerPath("P"), bytes);
        jeu.state.niveau = 1;
        choose("P");
        EXPECT_EQ(jeu.state.niveau, level);
        EXPECT_TRUE(jeu.view.Memo1.Lines.empty());
        EXPECT_EQ(jeu.view.Form1.Caption, captionFor("P", level));
    }
}

TEST_F(Players, BadLevelLineFailsAndLeavesLevelAndCaption) {
    // A damaged file must not change the level being played nor pretend to have loaded.
    const std::pair<std::string, std::string> rows[] = {
        {"", "\"\" is an invalid integer"},
        {"*_*\r\n", "\"\" is an invalid integer"},
        {"*_*\r\nabc\r\n" + kTitle + "\r\n", "\"abc\" is an invalid integer"},
        {"*_*\r\n3 \r\n" + kTitle + "\r\n", "\"3 \" is an invalid integer"},
        {"*_*\r\n" + std::string(256, '0') + "\r\n",
         "\"" + std::string(256, '0') + "\" is an invalid integer"},
        // a NUL byte in the level line stays in the message the error box shows
        {std::string("*_*\r\n1\0x\r\n", 10), std::string("\"1\0x\" is an invalid integer", 27)},
    };
    withPlayers({{"Lou", "*_*\r\n4\r\n" + kTitle + "\r\n"}});
    choose("Lou");
    for (const auto& [bytes, message] : rows) {
        SCOPED_TRACE(message);
        writeBytes(playerPath("Bad"), bytes);
        jeu.view.BitBtn1.Enabled = false;
        jeu.view.Entree.Caption = "Qui joue ?";
        jeu.view.ComboBox1.Text = "Bad";
        try {
            jeu.ComboBox1Change();
            ADD_FAILURE() << "loaded";
        } catch (const ConversionError& e) {
            EXPECT_EQ(errorMessage(e), message);
        }
        EXPECT_EQ(jeu.state.joueur, "Bad");
        EXPECT_EQ(jeu.state.niveau, 4);
        EXPECT_TRUE(jeu.view.Memo1.Lines.empty());
        EXPECT_EQ(jeu.view.Form1.Caption, captionFor("Lou", 4));
        EXPECT_FALSE(jeu.view.BitBtn1.Enabled);
        EXPECT_EQ(jeu.view.Entree.Caption, "Qui joue ?");
    }
}

TEST_F(Players, ReadFailuresNameTheirCause) {
    // A player file that cannot be read reports why, in the words of the error box.
    withPlayers({{"Lou", "*_*\r\n4\r\n" + kTitle + "\r\n"}});
    const std::pair<int, std::string> rows[] = {
        {EACCES, "Access denied"},
        {EMFILE, "Too many open files"},
        {EIO, "Le dossier des élèves ne répond pas (réseau coupé ou disque en panne)"}};
    for (const auto& [err, message] : rows) {
        for (Call call : {Call::Open, Call::Read, Call::Close}) {
            SCOPED_TRACE(std::string(callName(call)) + " " + message);
            RecordsFixture f;
            f.withPlayers({{"Lou", "*_*\r\n4\r\n" + kTitle + "\r\n"}});
            f.disk.failAt(call, 1, err);
            f.jeu.view.ComboBox1.Text = "Lou";
            try {
                f.jeu.ComboBox1Change();
                ADD_FAILURE() << "loaded";
            } catch (const IoError& e) {
                EXPECT_EQ(e.what(), message);
            }
            EXPECT_EQ(f.jeu.state.joueur, "Lou");
            EXPECT_FALSE(f.jeu.view.BitBtn1.Enabled);
        }
    }
}

TEST_F(Players, ChooserTextThatIsNoPlainNameIsANameWithoutFile) {
    // Typed paths must not load (or later write) files outside the player folder.
    withPlayers({{"Lou", "*_*\r\n4\r\n" + kTitle + "\r\n"}});
    writeBytes(eleves() + "Outside", "*_*\r\n6\r\n");
    for (const std::string typed : {"../Outside", "./Lou", "", ".", "..", "Lou\n"}) {
        SCOPED_TRACE(typed);
        jeu.view.Entree.Caption = "Qui joue ?";
        choose(typed);
        EXPECT_EQ(jeu.state.joueur, typed);
        EXPECT_EQ(jeu.state.niveau, 1);
        EXPECT_EQ(jeu.view.Entree.Caption, "");
        EXPECT_FALSE(jeu.view.BitBtn1.Enabled);
        jeu.view.BitBtn1.Enabled = true;
        jeu.BitBtn1Click();
        EXPECT_TRUE(jeu.view.Entree.Visible);
        jeu.view.BitBtn1.Enabled = false;
    }
    // and a save under such a name writes nothing anywhere
    jeu.state.points = 5;
    jeu.state.enregistre = 0;
    choose("../Outside");
    try {
        jeu.enregistrer(jeu.state.joueur, "line");
        ADD_FAILURE() << "saved";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "Invalid filename");
    }
    EXPECT_EQ(jeu.state.enregistre, 0);
    EXPECT_EQ(fileBytes(eleves() + "Outside"), "*_*\r\n6\r\n");
    EXPECT_EQ(namesIn(eleves()), (Lines{"KEMU1", "Outside"}));
}

TEST_F(Players, JouerStartsOnlyForAPlayerWithAFile) {
    // "Jouer" leads to the ready screen only when the chosen name still has its file.
    withPlayers({{"Lou", "*_*\r\n2\r\n" + kTitle + "\r\n"}});
    choose("Lou");
    fs::remove(playerPath("Lou"));
    jeu.BitBtn1Click();
    EXPECT_TRUE(jeu.view.Entree.Visible);
    writeBytes(playerPath("Lou"), "*_*\r\n2\r\n");
    jeu.BitBtn1Click();
    EXPECT_FALSE(jeu.view.Entree.Visible);
    EXPECT_FALSE(jeu.view.BitBtn1.Enabled);
}

// ---- saving

TEST_F(Players, SavingLouAfterALevelUpRewritesHerFile) {
    // Lou's first play period: 12 points at level 1, so she moves to level 2; the file keeps the
    // new level and one more dated line, and she is loaded again from it.
    jeu.Toutdebut();
    registerPlayer("Lou");
    jeu.state.points = 12;
    jeu.state.niveau = 2;
    jeu.state.enregistre = 0;
    jeu.enregistrer(jeu.state.joueur, kLouSaved);
    EXPECT_EQ(fileBytes(playerPath("Lou")), "*_*\r\n2\r\n" + kTitle + "\r\n" + kLouSaved + "\r\n");
    EXPECT_EQ(jeu.view.Memo1.Lines, (Lines{kTitle, kLouSaved}));
    EXPECT_EQ(jeu.view.Form1.Caption, captionFor("Lou", 2));
    EXPECT_EQ(jeu.state.enregistre, 1);

    // a later period at level 2 with 3 points keeps the level and adds a fifth line
    const std::string second = "15/12/2025 -> Niveau 2 : 3 points.";
    jeu.state.points = 3;
    jeu.state.enregistre = 0;
    jeu.enregistrer(jeu.state.joueur, second);
    EXPECT_EQ(fileBytes(playerPath("Lou")),
              "*_*\r\n2\r\n" + kTitle + "\r\n" + kLouSaved + "\r\n" + second + "\r\n");
    EXPECT_EQ(besidePlayers(), Lines{"KEMU1"});
}

TEST_F(Players, SaveIsGuardedAndMadeAtMostOnce) {
    // No points, no player, or a period already saved: nothing is written, yet the period counts
    // as saved; a second save of the same period adds nothing.
    withPlayers({{"Lou", "*_*\r\n1\r\n" + kTitle + "\r\n"}, {"null", "*_*\r\n1\r\n" + kTitle + "\r\n"}});
    const std::string original = "*_*\r\n1\r\n" + kTitle + "\r\n";
    struct Row {
        const char* name;
        int points;
        const char* joueur;
        int enregistre;
    } rows[] = {{"no points", 0, "Lou", 0}, {"no player", 5, "null", 0}, {"already saved", 5, "Lou", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        choose(row.joueur);
        jeu.state.points = row.points;
        jeu.state.enregistre = row.enregistre;
        jeu.enregistrer(jeu.state.joueur, "line");
        EXPECT_EQ(jeu.state.enregistre, 1);
        EXPECT_EQ(fileBytes(playerPath("Lou")), original);
        EXPECT_EQ(fileBytes(playerPath("null")), original);
    }
    choose("Lou");
    jeu.state.points = 1;
    jeu.state.enregistre = 0;
    jeu.enregistrer("Lou", "once");
    jeu.enregistrer("Lou", "twice");
    EXPECT_EQ(fileBytes(playerPath("Lou")), original + "once\r\n");
}

TEST_F(Players, SaveWritesTheHistoryBoxAsEdited) {
    // The history box is the working copy: typed lines are kept, deleted ones are gone, and each
    // logical line is one line of the file however long it is.
    withPlayers({{"Lou", "*_*\r\n3\r\n" + kTitle + "\r\nold\r\n"}});
    choose("Lou");
    const std::string longLine(5000, 'z');
    jeu.view.Memo1.Lines = {kTitle, "typed by the pupil", longLine, ""};
    jeu.state.points = 4;
    jeu.state.enregistre = 0;
    jeu.enregistrer("Lou", "new");
    EXPECT_EQ(fileBytes(playerPath("Lou")),
              "*_*\r\n3\r\n" + kTitle + "\r\ntyped by the pupil\r\n" + longLine + "\r\n\r\nnew\r\n");
    EXPECT_EQ(jeu.view.Memo1.Lines, (Lines{kTitle, "typed by the pupil", longLine, "", "new"}));
}

TEST_F(Players, SaveForANameWithoutFileCreatesItWithoutTitle) {
    // A name typed into the chooser has no file; its first save creates one from the (empty)
    // history box.
    withPlayers({});
    choose("Zoe");
    jeu.state.niveau = 3;
    jeu.state.points = 2;
    jeu.state.enregistre = 0;
    jeu.enregistrer("Zoe", "l");
    EXPECT_EQ(fileBytes(playerPath("Zoe")), "*_*\r\n3\r\nl\r\n");
    EXPECT_EQ(jeu.view.Memo1.Lines, Lines{"l"});
}

}  // namespace
}  // namespace calquino::testing
