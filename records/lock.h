// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock of one player, taken for the few milliseconds in which a program checks and replaces
// the player file, or appends to the player's detail file, so that programs on several computers
// sharing one player folder over the network never save over each other's results.
//
// The lock is a file Eleves/Verrous/<name>, beside the player folder (the chooser, which lists
// Eleves/KEMU1/, never sees it), created exclusively: the one program whose creation succeeds
// holds the lock, on a local disk as on a network share (SMB, NFS, SFTP create a file exclusively
// on the server). It holds three lines, each ending with LF: the computer's name, the process
// number and the local date and time it was taken (2026-01-05T09:14:03). Giving the lock up
// removes the file.
//
// A program that finds the lock taken tries again every few milliseconds for at most
// kLockWaitMilliseconds, then gives up (EBUSY, "Access denied" in the error box). A lock left by
// a program that stopped while holding it (killed, or its computer crashed) is taken over:
// - at once when it names this computer and a process that no longer runs there (or this very
//   process, which holds no lock between two operations);
// - from any computer once it has not changed for kStaleLockSeconds, by the clock of the
//   computer that looks at it against the file's modification time; no program holds a lock for
//   more than a fraction of a second, so that is only ever a lock whose program is gone. (The
//   computers' clocks must agree to within those seconds, as they do on a school network.)
// Before it removes a lock it takes over, the program reads it again: a lock that changed
// meanwhile (taken over and taken again by another program) is left alone. A process holds at
// most one lock at a time, and none between two operations.

#include <string>
#include <string_view>

namespace calquino {

class Disk;

inline constexpr std::string_view kLockFolderName = "Verrous";
inline constexpr int kLockWaitMilliseconds = 2000;
inline constexpr long long kStaleLockSeconds = 10;

// The folder of the locks for a player folder (which ends with a separator): "Eleves/Verrous/"
// for "Eleves/KEMU1/".
std::string lockFolder(const std::string& playerFolder);

// The lock of the player name (a plain file name) of a player folder, held from construction
// while error() is 0, and given up by the destructor. The lock folder is created when missing.
class PlayerLock {
public:
    PlayerLock(Disk& disk, const std::string& playerFolder, const std::string& name);
    ~PlayerLock();
    PlayerLock(const PlayerLock&) = delete;
    PlayerLock& operator=(const PlayerLock&) = delete;

    // 0 while the lock is held; EBUSY when another program held it for the whole wait; otherwise
    // the errno of the call that failed (the lock is then not held and no lock file is left).
    int error() const { return error_; }

private:
    int take();

    Disk& disk_;
    std::string path_;
    std::string contents_;  // what this program wrote into the lock
    int error_ = 0;
};

}  // namespace calquino
