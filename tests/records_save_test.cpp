// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A save must never lose a pupil's history: whichever system call fails, the player file is either
// the old one or the new one, whole, no temporary file is left, and the failure is reported.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "records/errors.h"
#include "records/player_io.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kTitle = "Tes r\xC3\xA9sultats :";
const std::string kOld = "*_*\r\n2\r\n" + kTitle + "\r\n14/12/2025 -> Niveau 1 : 12 points.\r\n";
const std::string kLine = "15/12/2025 -> Niveau 2 : 3 points.";
const std::string kNew = kOld + kLine + "\r\n";
const std::string kSecond = "16/12/2025 -> Niveau 2 : 4 points.";

const Call kEveryCall[] = {Call::Open,  Call::Read,   Call::Write,  Call::Fsync,
                           Call::Close, Call::Rename, Call::Unlink, Call::Mkdir,
                           Call::Stat,  Call::List,   Call::Hide,   Call::WhoAmI};

// Lou with two history lines, chosen, at the end of a 3-point period at level 2.
void prepareLou(RecordsFixture& f) {
    f.withPlayers({{"Lou", kOld}});
    f.choose("Lou");
    f.jeu.state.points = 3;
    f.jeu.state.enregistre = 0;
}

// Fails every call of every kind that a save makes in turn with a full disk, the calls that take
// and give up the player's lock included, after prepare; checks that the file is the old or the
// new one, whole, that a lost save is reported, and that the next period's save goes through.
// A lock whose removal failed is the only thing that may stay, and it must not stop the next
// save of the same program.
void failEveryCallInTurn(const std::function<void(RecordsFixture&)>& prepare, bool lockLeftBefore = false,
                         SteppingClock* clock = nullptr) {
    int failuresTried = 0;
    for (Call kind : kEveryCall) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(callName(kind)) + " #" + std::to_string(k));
            RecordsFixture f;
            f.disk.clock = clock;
            prepareLou(f);
            prepare(f);
            f.disk.failAt(kind, f.disk.calls[kind] + k, ENOSPC);
            bool threw = false;
            try {
                f.jeu.enregistrer("Lou", kLine);
            } catch (const IoError& e) {
                threw = true;
                // a takeover that fails leaves the lock taken: the save gave up waiting for it
                if (!lockLeftBefore || causeOf(e) != "Access denied") {
                    EXPECT_EQ(causeOf(e), "Disk Full");
                }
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
                EXPECT_EQ(f.jeu.heldResults().size(), 1u) << "the result is not kept";
            } else {
                EXPECT_TRUE(f.jeu.heldResults().empty()) << "a result saved is kept to be saved again";
            }
            // counted as this period's save either way: never saved twice, never given to another
            EXPECT_EQ(f.jeu.state.enregistre, 1);
            const Lines beside = f.besidePlayers();
            // a lock left before stays when the save failed before it could take it over; a lock
            // whose removal failed stays, or the name it was moved to
            const bool lockMayStay = kind == Call::Unlink || kind == Call::Rename || kind == Call::Read ||
                                     kind == Call::Open || (lockLeftBefore && threw);
            if (!lockMayStay) {
                EXPECT_EQ(beside, Lines{"KEMU1"});
            }
            for (const std::string& name : beside) {
                EXPECT_TRUE(name == "KEMU1" || name == "Verrous/Lou" || name.rfind(".calquino-", 0) == 0)
                    << name;
            }
            EXPECT_EQ(namesIn(f.kemu1()), Lines{"Lou"});

            // the next period's save puts the kept result in first
            f.jeu.state.points = 4;
            f.jeu.state.enregistre = 0;
            f.jeu.enregistrer("Lou", kSecond);
            EXPECT_EQ(f.playerBytes("Lou"), kNew + kSecond + "\r\n");
            EXPECT_TRUE(f.jeu.heldResults().empty());
            // nothing stays but what a failed removal left: a lock moved aside to be removed
            for (const std::string& name : f.besidePlayers()) {
                EXPECT_TRUE(name == "KEMU1" || name.ends_with(".verrou")) << name;
            }
        }
    }
    EXPECT_GE(failuresTried, 8);
}

TEST(SafeSave, FailureAtAnyCallLeavesOldOrNewFileWholeAndNoStrayFile) {
    failEveryCallInTurn([](RecordsFixture&) {});
}

TEST(SafeSave, FailureAtAnyCallWhileTakingOverALockLeftBehindLosesNothing) {
    // The lock that a program left when it was killed in the middle of a save, with the
    // temporary file of that save: reading the lock, judging it, moving it aside and removing
    // both can fail too. The locks' clock moves 11 seconds a try, so the lock is seen abandoned
    // at the second look.
    SteppingClock clock(11'000);
    failEveryCallInTurn(
        [](RecordsFixture& f) {
            std::filesystem::create_directories(f.eleves() + "Verrous");
            writeBytes(f.eleves() + "Verrous/Lou",
                       "autre-poste\n4242\n2026-01-05T09:14:03\n0123456789abcdef\n");
            writeBytes(f.eleves() + ".calquino-autre-poste-4242-0123456789abcdef.tmp", "*_*\r\n1\r\n");
        },
        true, &clock);
}

TEST(SafeSave, FailureBeforeTheRenameKeepsTheOldFileAndNamesTheCause) {
    // The steps that come before the new file takes the old one's place; each error text is the
    // one the error box shows.
    struct Row {
        Call call;
        int err;
        const char* message;
    } rows[] = {
        {Call::Open, EACCES, "Access denied"},
        {Call::Open, EMFILE, "Too many open files"},
        {Call::Write, ENOSPC, "Disk Full"},
#ifdef EDQUOT
        {Call::Write, EDQUOT, "Disk Full"},
#endif
        {Call::Fsync, EIO,
         "Le dossier des \xC3\xA9l\xC3\xA8ves ne r\xC3\xA9pond pas (r\xC3\xA9seau coup\xC3\xA9 ou disque en panne)"},
        {Call::Close, EBADF, "Invalid file handle"},
        {Call::Rename, EROFS, "Access denied"},
        {Call::Rename, EBUSY, "Access denied"},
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
            EXPECT_EQ(causeOf(e), row.message);
            EXPECT_NE(errorMessage(e).find("\rLe r\xC3\xA9sultat de Lou est gard\xC3\xA9"),
                      std::string::npos);
        }
        EXPECT_EQ(fileBytes(f.playerPath("Lou")), kOld);
        // kept with its pupil, the history box as it was: the next try saves it
        EXPECT_EQ(f.jeu.state.enregistre, 1);
        EXPECT_EQ(f.jeu.heldResults().size(), 1u);
        EXPECT_EQ(f.jeu.view.Memo1.Lines.size(), 2u);
        EXPECT_EQ(f.besidePlayers(), Lines{"KEMU1"});
        f.jeu.rattraper();
        EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
        EXPECT_FALSE(f.jeu.hasHeld());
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
                EXPECT_EQ(errorMessage(e), ioErrorText(EIO));
            }
            if (!f.disk.failed()) break;
            const Lines names = namesIn(f.kemu1());
            if (!names.empty()) {
                EXPECT_EQ(names, Lines{"Lou"});
                EXPECT_EQ(fileBytes(f.playerPath("Lou")), "*_*\r\n1\r\n" + kTitle + "\r\n");
            } else {
                EXPECT_TRUE(threw);
            }
            // a lock whose removal failed is this program's, taken over by its next save; giving
            // it up moves it aside first, and reads it there
            const bool releaseMayFail =
                kind == Call::Unlink || kind == Call::Rename || kind == Call::Read || kind == Call::Open;
            if (!releaseMayFail) {
                EXPECT_EQ(f.besidePlayers(), Lines{"KEMU1"});
            }
            for (const std::string& name : f.besidePlayers()) {
                EXPECT_TRUE(name == "KEMU1" || name == "Verrous/Lou" || name.ends_with(".verrou"))
                    << name;
            }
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
    // the first save opens the lock (its folder missing), makes the folder, opens the lock
    // again, then the old file to read it, then the temporary file
    f.disk.failAt(Call::Open, f.disk.calls[Call::Open] + 4, EEXIST);
    f.jeu.enregistrer("Lou", kLine);
    EXPECT_TRUE(f.disk.failed());
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
    EXPECT_EQ(f.besidePlayers(), Lines{"KEMU1"});
}

TEST(SafeSave, LeftoverTemporaryIsNeverOfferedAsAPlayer) {
    // Even when the clean-up fails too, the temporary file lies outside the player folder, so the
    // chooser never lists it.
    RecordsFixture f;
    prepareLou(f);
    f.disk.failAt(Call::Rename, f.disk.calls[Call::Rename] + 1, EIO);
    f.disk.failAt(Call::Unlink, f.disk.calls[Call::Unlink] + 1, EIO);
    EXPECT_THROW(f.jeu.enregistrer("Lou", kLine), IoError);
    // KEMU1 and the leftover (the clean-up's rename of the lock failed, so the lock stays too)
    ASSERT_GE(f.besidePlayers().size(), 2u);
    f.jeu.Toutdebut();
    EXPECT_EQ(f.jeu.view.ComboBox1.Items, Lines{"Lou"});
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kOld);
}

// A Disk that fails one step of flushing the player folder after the rename: opening the
// folder, flushing it or closing it.
class FolderFlushFailingDisk : public FailingDisk {
public:
    Call step = Call::Fsync;
    int err = EIO;
    int open(const std::string& path, OpenMode mode, int& fd) override {
        if (mode != OpenMode::Folder) return FailingDisk::open(path, mode, fd);
        if (step == Call::Open) return err;
        const int r = FailingDisk::open(path, mode, fd);
        folderFd_ = r == 0 ? fd : -1;
        return r;
    }
    int fsync(int fd) override {
        if (fd == folderFd_ && step == Call::Fsync) return err;
        return FailingDisk::fsync(fd);
    }
    int close(int fd) override {
        const bool folder = fd == folderFd_;
        if (folder) folderFd_ = -1;
        const int r = FailingDisk::close(fd);
        return folder && step == Call::Close ? err : r;
    }

private:
    int folderFd_ = -1;
};

TEST(SafeSave, FailureAfterTheRenameIsNoFailedSave) {
    // Once the new file has taken the old one's place the result is saved: reporting a failure
    // then left the history box without the new line and the save flag down, so the next save
    // wrote the history without the first result. Also for file systems that cannot flush a
    // folder at all (EINVAL).
    struct Row {
        Call step;
        int err;
    } rows[] = {{Call::Open, EACCES}, {Call::Fsync, EIO}, {Call::Fsync, EINVAL}, {Call::Close, EIO}};
    const std::string secondLine = "16/12/2025 -> Niveau 2 : 4 points.";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(callName(row.step)) + " " + std::to_string(row.err));
        TempFolder base;
        FakeEnvironment env;
        FolderFlushFailingDisk disk;
        Jeu jeu{env, disk, base.path};
        const std::string kemu1 = base.path + "/Eleves/KEMU1/";
        std::filesystem::create_directories(kemu1);
        writeBytes(kemu1 + "Lou", kOld);
        jeu.view.ComboBox1.Text = "Lou";
        jeu.ComboBox1Change();
        jeu.state.points = 3;
        jeu.state.enregistre = 0;
        disk.step = row.step;
        disk.err = row.err;

        EXPECT_NO_THROW(jeu.enregistrer("Lou", kLine));
        EXPECT_EQ(fileBytes(kemu1 + "Lou"), kNew);
        EXPECT_EQ(jeu.state.enregistre, 1);
        EXPECT_EQ(jeu.view.Memo1.Lines, (Lines{kTitle, "14/12/2025 -> Niveau 1 : 12 points.", kLine}));

        jeu.state.points = 4;  // the next period
        jeu.state.enregistre = 0;
        jeu.enregistrer("Lou", secondLine);
        EXPECT_EQ(fileBytes(kemu1 + "Lou"), kNew + secondLine + "\r\n");
    }
}

TEST(SafeSave, ReloadThatFailsAfterTheSaveNeverSavesTheResultTwiceNorLosesIt) {
    // The file holds the new line, but reading it back fails: the result is saved (the flag says
    // so), and the next period's save keeps every line although the history box was not filled.
    RecordsFixture f;
    prepareLou(f);
    // the save reads the file (its bytes, then its end) to see that it is the one loaded, then
    // the lock twice (before the rename, and as it gives it up); the reload's first read is the
    // seventh
    f.disk.failAt(Call::Read, f.disk.calls[Call::Read] + 7, EIO);
    EXPECT_THROW(f.jeu.enregistrer("Lou", kLine), IoError);
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
    EXPECT_EQ(f.jeu.state.enregistre, 1);
    f.jeu.MenuItem4Click();  // quitting saves nothing more
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);

    f.jeu.state.points = 4;
    f.jeu.state.enregistre = 0;
    f.jeu.enregistrer("Lou", "16/12/2025 -> Niveau 2 : 4 points.");
    EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew + "16/12/2025 -> Niveau 2 : 4 points.\r\n");
}

TEST(SafeSave, HistoryBoxNotFilledFromThePlayersFileNeverReplacesIt) {
    // A load that failed leaves the history box empty (or partly filled); a later save, when the
    // file reads again (the descriptor limit passed, the permission was fixed, the file was
    // registered meanwhile by another program), keeps the file's own lines and adds the result.
    struct Row {
        const char* name;
        Call call;
        int err;  // 0: the file did not exist at the load
    } rows[] = {{"too many open files at the load", Call::Open, EMFILE},
                {"I/O error reading at the load", Call::Read, EIO},
                {"no file at the load", Call::Open, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordsFixture f;
        if (row.err) {
            f.withPlayers({{"Lou", kOld}});
            f.disk.failAt(row.call, f.disk.calls[row.call] + 1, row.err);
            EXPECT_THROW(f.choose("Lou"), IoError);
        } else {
            f.withPlayers({});
            f.choose("Lou");
            writeBytes(f.playerPath("Lou"), kOld);
        }
        EXPECT_TRUE(f.jeu.view.Memo1.Lines.empty());
        f.jeu.state.niveau = 2;  // the level played
        f.jeu.state.points = 3;
        f.jeu.state.enregistre = 0;
        f.jeu.enregistrer("Lou", kLine);
        EXPECT_EQ(fileBytes(f.playerPath("Lou")), kNew);
        EXPECT_EQ(f.jeu.view.Memo1.Lines, (Lines{kTitle, "14/12/2025 -> Niveau 1 : 12 points.", kLine}));
    }
}

TEST(IoErrors, EachSystemErrorHasItsText) {
    // These texts reach the error box; a pupil's teacher reads them.
    const std::pair<int, const char*> rows[] = {
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "Access denied"},
        {EPERM, "Access denied"},
        {EROFS, "Access denied"},
        {ETXTBSY, "Access denied"},
        {EBUSY, "Access denied"},
        {EISDIR, "Access denied"},
        {EBADF, "Invalid file handle"},
        {ENOSPC, "Disk Full"},
#ifndef _WIN32  // numbers of Linux's errno
        {EDQUOT, "Disk Full"},
        {ENAMETOOLONG, "Unknown Run-Time error : 036"},
#endif
        // a share that drops, stalls or goes stale, a disk that fails: said in words
        {EIO,
         "Le dossier des \xC3\xA9l\xC3\xA8ves ne r\xC3\xA9pond pas (r\xC3\xA9seau coup\xC3\xA9 ou disque en panne)"},
        {ENOTCONN,
         "Le dossier des \xC3\xA9l\xC3\xA8ves ne r\xC3\xA9pond pas (r\xC3\xA9seau coup\xC3\xA9 ou disque en panne)"},
        {ETIMEDOUT,
         "Le dossier des \xC3\xA9l\xC3\xA8ves ne r\xC3\xA9pond pas (r\xC3\xA9seau coup\xC3\xA9 ou disque en panne)"},
#ifdef ESTALE  // mingw-w64 has none
        {ESTALE,
         "Le dossier des \xC3\xA9l\xC3\xA8ves ne r\xC3\xA9pond pas (r\xC3\xA9seau coup\xC3\xA9 ou disque en panne)"},
#endif
        {ENOLCK, "L'enregistrement a \xC3\xA9t\xC3\xA9 interrompu (ordinateur en pause trop longtemps)"},
        {123, "Unknown Run-Time error : 123"},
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
}  // namespace calquino::testing
