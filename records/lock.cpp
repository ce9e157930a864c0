// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/lock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "records/date_text.h"
#include "records/disk.h"
#include "records/file_io.h"
#include "records/player_io.h"

#ifndef ESTALE  // mingw-w64 has no ESTALE: a value of no errno of its own
#define ESTALE 2001
#endif

namespace calquino {

namespace {

// What this process has seen in each lock file it found taken: the bytes, and since when (its own
// monotonic clock) it has seen them unchanged. The program has one thread.
struct Observation {
    std::string contents;
    long long since = 0;
};
std::map<std::string, Observation>& observations() {
    static std::map<std::string, Observation> seen;
    return seen;
}

// The tokens of the locks this process wrote and could not remove: such a lock is its own, left
// between two operations, and is taken over at once.
std::set<std::string>& ownLeftTokens() {
    static std::set<std::string> tokens;
    return tokens;
}

// What a lock file holds, or "" when it cannot be read (err says why: ENOENT when it has gone).
// A failed close after a whole read changes nothing of what was read.
std::string lockContents(Disk& disk, const std::string& path, int& err) {
    int fd = -1;
    if ((err = disk.open(path, OpenMode::Read, fd)) != 0) return "";
    std::string bytes;
    err = readAll(disk, fd, bytes, 4096);
    disk.close(fd);
    return err == 0 ? bytes : std::string();
}

// The lines of a lock's contents (without their LF); the last piece without LF is left out.
std::vector<std::string> lockLines(const std::string& contents) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) break;
        lines.push_back(contents.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool isToken(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The token of a lock's contents, "" for a lock that has none (being written, or not a lock of
// this program).
std::string tokenOf(const std::string& contents) {
    const std::vector<std::string> lines = lockLines(contents);
    return lines.size() >= 4 && isToken(lines[3]) ? lines[3] : std::string();
}

// The temporary file of the save under a lock of those contents, "" when it names none.
std::string temporaryOf(const std::string& playerFolder, const std::string& contents) {
    const std::vector<std::string> lines = lockLines(contents);
    if (lines.size() < 4 || !isToken(lines[3]) || lines[0].empty() || lines[1].empty() ||
        lines[1].size() > 18 || lines[1].find_first_not_of("0123456789") != std::string::npos)
        return "";
    return parentFolder(playerFolder) +
           temporaryFileName(lines[0], std::stoll(lines[1]), std::stoull(lines[3], nullptr, 16));
}

const std::string kAsideEnd = ".verrou";

// Moves the lock at path aside under a name of this program's own, and removes it when it holds
// exactly `expected`. A lock that holds anything else (a program took the lock meanwhile) is put
// back, unless yet another lock is there already. Returns 0 when the expected lock was removed,
// ENOENT when there was no lock to move, ESTALE when the moved lock was another one, EAGAIN when
// what was moved went before it could be read (a start-up's clean-up), or the errno of a failure
// (the lock then stays where it was, as far as the system allows).
int removeIfStill(Disk& disk, const std::string& playerFolder, const std::string& path,
                  const std::string& expected, const std::string& computer, long long process) {
    // A temporary file's name, ending in .verrou instead of .tmp.
    std::string asidePath =
        parentFolder(playerFolder) + temporaryFileName(computer, process, disk.randomBits());
    asidePath.replace(asidePath.size() - 4, 4, kAsideEnd);
    if (const int err = disk.rename(path, asidePath)) return err;
    int readErr = 0;
    const std::string moved = lockContents(disk, asidePath, readErr);
    if (readErr == 0 && moved == expected) {
        disk.unlink(asidePath);
        return 0;
    }
    if (readErr == ENOENT) return EAGAIN;  // removed by a start-up's clean-up meanwhile
    // Not the lock that was meant: put back without replacing one taken since.
    if (disk.renameNoReplace(asidePath, path) != 0) disk.unlink(asidePath);
    return readErr != 0 ? readErr : ESTALE;
}

}  // namespace

void forgetLockObservations() {
    observations().clear();
    ownLeftTokens().clear();
}

bool isLockAsideName(const std::string& name) {
    if (name.size() <= kAsideEnd.size() ||
        name.compare(name.size() - kAsideEnd.size(), kAsideEnd.size(), kAsideEnd) != 0)
        return false;
    return !temporaryToken(name.substr(0, name.size() - kAsideEnd.size()) + ".tmp").empty();
}

std::string lockTokenIn(Disk& disk, const std::string& path) {
    int err = 0;
    const std::string contents = lockContents(disk, path, err);
    return err == 0 ? tokenOf(contents) : std::string();
}

bool heldLockTokens(Disk& disk, const std::string& playerFolder, std::vector<std::string>& tokens) {
    const std::string folder = lockFolder(playerFolder);
    std::vector<FolderEntry> entries;
    const int err = disk.list(folder, entries);
    if (err == ENOENT) return true;
    if (err != 0) return false;
    for (const FolderEntry& entry : entries) {
        if (entry.folder) continue;
        int readErr = 0;
        const std::string contents = lockContents(disk, folder + entry.name, readErr);
        if (readErr == ENOENT) continue;
        if (readErr != 0) return false;
        const std::string token = tokenOf(contents);
        // A lock without a token: being written this very moment, or taken by an earlier
        // version, whose temporary files carry no token: nothing can be judged then.
        if (token.empty()) return false;
        tokens.push_back(token);
    }
    return true;
}

std::string lockFolder(const std::string& playerFolder) {
    return siblingFolder(playerFolder, std::string(kLockFolderName));
}

PlayerLock::PlayerLock(Disk& disk, const std::string& playerFolder, const std::string& name,
                       int waitMilliseconds)
    : disk_(disk), playerFolder_(playerFolder), path_(lockFolder(playerFolder) + name) {
    error_ = take(waitMilliseconds);
}

PlayerLock::~PlayerLock() {
    if (error_ != 0) return;
    std::string computer;
    long long process = 0;
    disk_.whoAmI(computer, process);
    // Given up only while it is still this program's own: a lock taken over meanwhile belongs to
    // another program now.
    const int err = removeIfStill(disk_, playerFolder_, path_, contents_, computer, process);
    // A lock that cannot be removed is this process's own: its next operation takes it over at
    // once, other computers once they have seen it unchanged long enough.
    if (err != 0 && err != ENOENT && err != ESTALE) ownLeftTokens().insert(tokenOf(contents_));
}

int PlayerLock::stillHeld() {
    int err = 0;
    const std::string found = lockContents(disk_, path_, err);
    if (err == ENOENT) return ENOLCK;
    if (err != 0) return err;
    return found == contents_ ? 0 : ENOLCK;
}

bool PlayerLock::ownerHasEnded(const std::string& found, const std::string& scope, long long process) {
    // Only where the process number cannot name another process: the same boot and namespace
    // (Linux) or session (Windows), which clones and containers never share.
    const std::vector<std::string> lines = lockLines(found);
    if (scope.empty() || lines.size() < 5 || lines[4] != scope || lines[1].empty() ||
        lines[1].size() > 18 || lines[1].find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long long owner = std::stoll(lines[1]);
    return owner == process || !disk_.processRuns(owner);
}

int PlayerLock::take(int waitMilliseconds) {
    std::string computer;
    long long process = 0;
    if (const int err = disk_.whoAmI(computer, process)) return err;
    const std::uint64_t token = disk_.randomBits();
    char tokenText[17];
    std::snprintf(tokenText, sizeof tokenText, "%016llx", static_cast<unsigned long long>(token));
    const std::string scope = disk_.processScope();
    contents_ = computer + "\n" + std::to_string(process) + "\n" + localDateTimeText() + "\n" +
                tokenText + "\n" + scope + "\n";
    temporary_ = parentFolder(playerFolder_) + temporaryFileName(computer, process, token);

    const long long deadline = disk_.monotonicMilliseconds() + waitMilliseconds;
    bool folderMade = false;
    int refusals = 0;
    for (;;) {
        int fd = -1;
        int err = disk_.open(path_, OpenMode::CreateNew, fd);
        if (err == ENOENT && !folderMade) {
            // The lock folder, beside the player folder; the folder that holds both must exist.
            folderMade = true;
            err = disk_.mkdir(parentFolder(path_));
            if (err == 0 || err == EEXIST) continue;
            return err;
        }
        if (err == 0) {
            err = writeAll(disk_, fd, contents_);
            const int closeErr = disk_.close(fd);
            if (err == 0) err = closeErr;
            if (err != 0) disk_.unlink(path_);
            if (err == 0) observations().erase(path_);
            return err;
        }
        if (err != EEXIST) {
            // Some network file systems report a name taken at the same moment by another
            // computer as a refusal (SFTP servers answer a generic failure, read as EPERM): a lock
            // that is there is a lock taken, and after EPERM one given up since is tried again a
            // few times before the refusal counts.
            FileInfo there;
            if (disk_.stat(path_, there) != 0 || there.folder) {
                if (err == EPERM && ++refusals < 5 &&
                    (disk_.monotonicMilliseconds() < deadline || waitMilliseconds == 0))
                    continue;
                return err;
            }
        }

        // Taken: by a program at work now, or left by one that stopped.
        int readErr = 0;
        const std::string found = lockContents(disk_, path_, readErr);
        if (readErr == ENOENT && disk_.monotonicMilliseconds() < deadline)
            continue;  // given up meanwhile
        if (readErr == 0) {
            const long long now = disk_.monotonicMilliseconds();
            Observation& seen = observations()[path_];
            if (seen.contents != found || seen.since == 0) {
                seen.contents = found;
                seen.since = now;
            }
            const std::string foundToken = tokenOf(found);
            const bool ownLeft = !foundToken.empty() && ownLeftTokens().count(foundToken) != 0;
            if (ownLeft || ownerHasEnded(found, scope, process) ||
                now - seen.since >= kStaleLockSeconds * 1000) {
                // First the lock, in one step; then the save its program may still have under
                // way, so that it can never be renamed into place after this point.
                const int moved = removeIfStill(disk_, playerFolder_, path_, found, computer, process);
                // When what was moved went unread, it may have been the abandoned lock: its save
                // is stopped all the same (a save of a lock wrongly judged abandoned only fails,
                // and is made again).
                if (moved == 0 || moved == EAGAIN) {
                    observations().erase(path_);
                    ownLeftTokens().erase(foundToken);
                    const std::string leftSave = temporaryOf(playerFolder_, found);
                    if (!leftSave.empty()) {
                        const int unlinkErr = disk_.unlink(leftSave);
                        if (unlinkErr != 0 && unlinkErr != ENOENT) {
                            // Its save could still land: the abandoned lock goes back, and the
                            // next try starts again.
                            int fdBack = -1;
                            if (disk_.open(path_, OpenMode::CreateNew, fdBack) == 0) {
                                writeAll(disk_, fdBack, found);
                                disk_.close(fdBack);
                            }
                            return unlinkErr;
                        }
                    }
                    continue;
                }
            }
        }
        if (disk_.monotonicMilliseconds() >= deadline) return EBUSY;
        disk_.pause(2 + static_cast<int>(disk_.randomBits() % 19));
    }
}

}  // namespace calquino
