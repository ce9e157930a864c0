// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/lock.h"

#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "records/details.h"
#include "records/disk.h"
#include "records/player_io.h"

namespace calquino {

namespace {

// What a lock file holds, or "" when it cannot be read (it may have gone meanwhile: err says so).
std::string lockContents(Disk& disk, const std::string& path, int& err) {
    int fd = -1;
    if ((err = disk.open(path, OpenMode::Read, fd)) != 0) return "";
    std::string bytes;
    char buffer[512];
    for (;;) {
        std::size_t got = 0;
        if ((err = disk.read(fd, buffer, sizeof buffer, got)) != 0 || got == 0 || bytes.size() > 4096)
            break;
        bytes.append(buffer, got);
    }
    disk.close(fd);
    return bytes;
}

// The computer and the process a lock names; false for a lock that names none (one whose program
// stopped between creating and writing it, or not a lock of this program).
bool lockOwner(const std::string& contents, std::string& computer, long long& process) {
    const std::size_t first = contents.find('\n');
    if (first == std::string::npos || first == 0) return false;
    const std::size_t second = contents.find('\n', first + 1);
    if (second == std::string::npos || second == first + 1 || second - first - 1 > 18) return false;
    process = 0;
    for (std::size_t i = first + 1; i < second; ++i) {
        if (contents[i] < '0' || contents[i] > '9') return false;
        process = process * 10 + (contents[i] - '0');
    }
    computer = contents.substr(0, first);
    return true;
}

int writeAll(Disk& disk, int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t written = 0;
        if (const int err = disk.write(fd, bytes.data() + done, bytes.size() - done, written)) return err;
        if (written == 0) return EIO;  // a write that makes no progress would loop forever
        done += written;
    }
    return 0;
}

}  // namespace

std::string lockFolder(const std::string& playerFolder) {
    return siblingFolder(playerFolder, std::string(kLockFolderName));
}

PlayerLock::PlayerLock(Disk& disk, const std::string& playerFolder, const std::string& name)
    : disk_(disk), path_(lockFolder(playerFolder) + name) {
    error_ = take();
}

PlayerLock::~PlayerLock() {
    // A lock that cannot be removed is this process's own: the next operation of this process
    // takes it over at once, other computers once it is old enough.
    if (error_ == 0) disk_.unlink(path_);
}

int PlayerLock::take() {
    std::string computer;
    long long process = 0;
    if (const int err = disk_.whoAmI(computer, process)) return err;
    contents_ = computer + "\n" + std::to_string(process) + "\n" + localDateTimeText() + "\n";

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
    // The waits of two programs after the same lock must not keep falling together.
    static std::minstd_rand random(static_cast<unsigned>(std::random_device{}()));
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
            return err;
        }
        if (err != EEXIST) {
            // Some network file systems report a name taken at the same moment by another
            // computer as a refusal (SFTP servers answer a generic failure, read as EPERM): a lock
            // that is there is a lock taken, and after EPERM one given up since is tried again a
            // few times before the refusal counts.
            FileInfo there;
            if (disk_.stat(path_, there) != 0 || there.folder) {
                if (err == EPERM && ++refusals < 5 && Clock::now() < deadline) continue;
                return err;
            }
        }

        // Taken: by a program at work now, or left by one that stopped.
        int readErr = 0;
        const std::string found = lockContents(disk_, path_, readErr);
        if (readErr == ENOENT && Clock::now() < deadline) continue;  // given up meanwhile
        FileInfo info;
        if (readErr == 0 && disk_.stat(path_, info) == 0) {
            std::string owner;
            long long ownerProcess = 0;
            const bool named = lockOwner(found, owner, ownerProcess);
            const bool ownerGone = named && owner == computer &&
                                   (ownerProcess == process || !disk_.processRuns(ownerProcess));
            if (ownerGone || info.secondsSinceChange >= kStaleLockSeconds) {
                int againErr = 0;
                if (lockContents(disk_, path_, againErr) == found && againErr == 0 &&
                    disk_.unlink(path_) == 0 && Clock::now() < deadline)
                    continue;
            }
        }
        if (Clock::now() >= deadline) return EBUSY;
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + random() % 19));
    }
}

}  // namespace calquino
