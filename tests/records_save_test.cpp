// A save must never lose a pupil's history: whichever system call fails, the player file is either
// the old one or the new one, whole, no temporary file is left, and the failure is reported.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "game/errors.h"
#include "records/player_io.h"
#include "tests/records_fixture.h"

namespace calquino::recordtest {
namespace {

using Lines = std::vector<std::string>;

const std::string kTitle = "Tes r\xC3\xA9sultats :";
const std::string kOld = "*_*\r\n2\r\n" + kTitle + "\r\n14/12/2025 -> Niveau 1 : 12 points.\r\n";
const std::string kLine = "15/12/2025 -> Niveau 2 : 3 points.";
const std::string kNew = kOld + kLine + "\r\n";

const Call kEveryCall[] = {Call::Open, Call::Read,  Call::Write, Call::Fsync, Call::Close, Call::Rename,
                           Call::Unlink, Call::Mkdir, Call::Stat, Call::List, Call::Hide};

// Lou with two history lines, chosen, at the end of a 3-point period at level 2.
void prepareLou(RecordsFixture& f) {
    f.withPlayers({{"Lou", kOld}});
    f.choose("Lou");
    f.jeu.state.points = 3;
    f.jeu.state.enregistre = 0;
}

TEST(SafeSave, FailureAtAnyCallLeavesOldOrNewFileWholeAndNoStrayFile) {
    // Every call of every kind that a save makes is failed in turn with a full disk.
    int failuresTried = 0;
    for (Call kind : kEveryCall) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(callName(kind)) + " #" + std::to_string(k));
            RecordsFixture f;
            prepareLou(f);
            f.disk.failAt(kind, f.disk.calls[kind] + k, ENOSPC);
            bool threw = false;
            try {
                f.jeu.enregistrer("Lou", kLine);
            } catch (const IoError& e) {
                threw = true;
                EXPECT_STREQ(e.what(), "Disk Full");
            }
            if (!f.disk.failed()) {
                EXPECT_FALSE(threw);
                break;
            }
            ++failuresTried;
            const std::string bytes = fileBytes(f.playerPath("Lou"));
            EXPECT_TRUE(bytes == kOld || bytes == kNew) << bytes;
            if (bytes == kOld) {
                EXPECT_TRUE(threw) << "a lost save was not reported";
            }
            EXPECT_EQ(f.jeu.state.enregistre, threw ? 0 : 1);
            EXPECT_EQ(namesIn(f.eleves()), Lines{"KEMU1"});
            EXPECT_EQ(namesIn(f.kemu1()), Lines{"Lou"});
        }
    }
    EXPECT_GE(failuresTried, 8);
}

TEST(SafeSave, FailureBeforeTheRenameKeepsTheOldFileAndNamesTheCause) {
    // The steps that come before the new file takes the old one's place; each error text is the
    // one the error box shows.
    struct Row {
        Call call;
        int err;
        const char* message;
    } rows[] = {
        {Call::Open, EACCES, "Access denied"},       {Call::Open, EMFILE, "Too many open files"},
        {Call::Write, ENOSPC, "Disk Full"},          {Call::Write, EDQUOT, "Disk Full"},
        {Call::Fsync, EIO, "Unknown Run-Time error : 005"}, {Call::Close, EBADF, "Invalid file handle"},
        {Call::Rename, EROFS, "Access denied"},      {Call::Rename, EBUSY, "Access denied"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(callName(row.call)) + " " + row.message);
        RecordsFixture f;
        prepareLou(f);
        f.disk.failAt(row.call, f.disk.calls[row.call] + 1, row.err);
        try {
            f.jeu.enregistrer("Lou", kLine);
            ADD_FAILURE() << "saved";
        } catch (const IoError& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_EQ(fileBytes(f.playerPath("Lou")), kOld);
        EXPECT_EQ(f.jeu.state.enregistre, 0);
        // the history box was not reloaded: a later save can still add the line
        EXPECT_EQ(f.jeu.view.Memo1.Lines.size(), 2u);
        EXPECT_EQ(namesIn(f.eleves()), Lines{"KEMU1"});
        f.jeu.enregistrer("Lou", kLine);
        EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
    }
}

TEST(SafeSave, RegistrationThatFailsAnywhereLeavesNoHalfFile) {
    // A new player's file appears whole or not at all, whatever call fails.
    for (Call kind : kEveryCall) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(callName(kind)) + " #" + std::to_string(k));
            RecordsFixture f;
            f.jeu.Toutdebut();
            f.disk.failAt(kind, f.disk.calls[kind] + k, EIO);
            bool threw = false;
            try {
                f.registerPlayer("Lou");
            } catch (const IoError& e) {
                threw = true;
                EXPECT_STREQ(e.what(), "Unknown Run-Time error : 005");
            }
            if (!f.disk.failed()) break;
            const Lines names = namesIn(f.kemu1());
            if (!names.empty()) {
                EXPECT_EQ(names, Lines{"Lou"});
                EXPECT_EQ(fileBytes(f.playerPath("Lou")), "*_*\r\n1\r\n" + kTitle + "\r\n");
            } else {
                EXPECT_TRUE(threw);
            }
            EXPECT_EQ(namesIn(f.eleves()), Lines{"KEMU1"});
        }
    }
}

TEST(SafeSave, WritesThatTakeFewBytesAtATimeStillWriteEverything) {
    // The system may accept part of a write; the rest must follow, never be dropped.
    RecordsFixture f;
    prepareLou(f);
    f.disk.maxWrite = 7;
    f.jeu.enregistrer("Lou", kLine);
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
}

TEST(SafeSave, TakenTemporaryNameIsPassedOver) {
    // A temporary file left by a save that was stopped (or made by another program at the same
    // moment) must not block the save.
    RecordsFixture f;
    prepareLou(f);
    // the first open of a save reads the old file; the second creates the temporary file
    f.disk.failAt(Call::Open, f.disk.calls[Call::Open] + 2, EEXIST);
    f.jeu.enregistrer("Lou", kLine);
    EXPECT_TRUE(f.disk.failed());
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
    EXPECT_EQ(namesIn(f.eleves()), Lines{"KEMU1"});
}

TEST(SafeSave, LeftoverTemporaryIsNeverOfferedAsAPlayer) {
    // Even when the clean-up fails too, the temporary file lies outside the player folder, so the
    // chooser never lists it.
    RecordsFixture f;
    prepareLou(f);
    f.disk.failAt(Call::Rename, f.disk.calls[Call::Rename] + 1, EIO);
    f.disk.failAt(Call::Unlink, f.disk.calls[Call::Unlink] + 1, EIO);
    EXPECT_THROW(f.jeu.enregistrer("Lou", kLine), IoError);
    ASSERT_EQ(namesIn(f.eleves()).size(), 2u);  // KEMU1 and the leftover
    f.jeu.Toutdebut();
    EXPECT_EQ(f.jeu.view.ComboBox1.Items, Lines{"Lou"});
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kOld);
}

TEST(SafeSave, FileSystemThatCannotFlushFoldersStillSaves) {
    // Some file systems refuse to flush a folder (EINVAL); the file is in place all the same.
    RecordsFixture f;
    prepareLou(f);
    f.disk.failAt(Call::Fsync, f.disk.calls[Call::Fsync] + 2, EINVAL);
    f.jeu.enregistrer("Lou", kLine);
    EXPECT_TRUE(f.disk.failed());
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
    EXPECT_EQ(f.jeu.state.enregistre, 1);
}

TEST(IoErrors, EachSystemErrorHasItsText) {
    // These texts reach the error box; a pupil's teacher reads them.
    const std::pair<int, const char*> rows[] = {
        {ENOENT, "File not found"},   {ENOTDIR, "Invalid filename"},   {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"}, {EACCES, "Access denied"},    {EPERM, "Access denied"},
        {EROFS, "Access denied"},     {ETXTBSY, "Access denied"},      {EBUSY, "Access denied"},
        {EISDIR, "Access denied"},    {EBADF, "Invalid file handle"},  {ENOSPC, "Disk Full"},
        {EDQUOT, "Disk Full"},        {ENAMETOOLONG, "Unknown Run-Time error : 036"},
        {EIO, "Unknown Run-Time error : 005"}, {123, "Unknown Run-Time error : 123"},
        {1234, "Unknown Run-Time error : 1234"},
    };
    for (const auto& [err, text] : rows) EXPECT_EQ(ioErrorText(err), text) << err;
}

TEST(IoErrors, MissingFileAndMissingFolderAreToldApart) {
    // A file gone from an existing folder is "File not found"; a path through a missing folder
    // is "Invalid filename".
    TempFolder base;
    const auto messageOf = [](const std::string& path) {
        try {
            readWholeFile(systemDisk(), path);
        } catch (const IoError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    EXPECT_EQ(messageOf(base.path + "/Lou"), "File not found");
    EXPECT_EQ(messageOf(base.path + "/Eleves/KEMU1/Lou"), "Invalid filename");
    writeBytes(base.path + "/file", "x");
    EXPECT_EQ(messageOf(base.path + "/file/Lou"), "Invalid filename");
}

}  // namespace
}  // namespace calquino::recordtest
