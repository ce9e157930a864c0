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
// on the server). It holds five lines, each ending with LF: the computer's name, the process
// number, the local date and time it was taken (2026-01-05T09:14:03), all three for people who
// look at it, a token of 16 hexadecimal digits drawn at random for this one taking, and the scope
// of the process number (Disk::processScope). The token alone says whose a lock is: computers
// cloned from one disk image share their names, and their process numbers repeat.
//
// A program that finds the lock taken tries again every few milliseconds for at most the wait it
// was given, then gives up (EBUSY); the time, the pauses and the tokens are the Disk's. A lock left by a program that stopped while holding it
// (killed, its computer crashed, frozen, or cut off from the network) is taken over once this
// program has seen it hold the same bytes for kStaleLockSeconds by its own monotonic clock, over
// as many tries as that takes: no clock of another computer, and no time of the file on the
// server, enters into it. It is taken over at once when it is sure to be abandoned: written by
// this very process and not removed (a process holds at most one lock at a time, and none
// between two operations), or by a process of this machine's boot and process namespace (its
// fifth line, Disk::processScope, which clones and containers never share) that has ended.
//
// Taking over is one step for every program: the lock is renamed to a name of this program's
// own, and only when what was moved is the very lock that was seen abandoned is it removed
// (otherwise it is put back, unless a new lock is there already). The temporary file of the save
// that the abandoned lock's program may still have under way (its name carries the token) is then
// removed, before anything else: should that program wake up, its rename fails and it saves again
// later, so it never puts back a file that it read before the takeover. A program also checks that
// its lock is still its own right before it renames a save into place, and gives it up only if it
// is still its own.

#include <string>
#include <string_view>
#include <vector>

namespace calquino {

class Disk;

inline constexpr std::string_view kLockFolderName = "Verrous";
// How long a save waits for a lock that another program holds. A lock is held for a few
// milliseconds; the wait covers a slow network.
inline constexpr int kLockWaitMilliseconds = 2000;
// How long a lock must be seen unchanged before it counts as abandoned.
inline constexpr long long kStaleLockSeconds = 10;
// ENOLCK: the lock that this program held was taken over by another one (this program was frozen
// or cut off for longer than kStaleLockSeconds): nothing of this save was put in place.

// The folder of the locks for a player folder (which ends with a separator): "Eleves/Verrous/"
// for "Eleves/KEMU1/".
std::string lockFolder(const std::string& playerFolder);

// Forgets what this process has seen of the locks (tests that stand for a new program).
void forgetLockObservations();

// Whether the name is that of a lock moved aside beside the player folder, to be given up or
// taken over (".calquino-<computer>-<process>-<16 hexadecimal digits>.verrou"): such a file lives
// for milliseconds, unless its program stopped right then.
bool isLockAsideName(const std::string& name);
// The token in the lock file at path, "" when it has none or cannot be read.
std::string lockTokenIn(Disk& disk, const std::string& path);

// The tokens of the locks held now in the lock folder of a player folder; false when the folder
// cannot be listed, a lock cannot be read, or a lock has no token (being written).
bool heldLockTokens(Disk& disk, const std::string& playerFolder, std::vector<std::string>& tokens);

// The lock of the player name (a plain file name) of a player folder, held from construction
// while error() is 0, and given up by the destructor. The lock folder is created when missing.
class PlayerLock {
public:
    PlayerLock(Disk& disk, const std::string& playerFolder, const std::string& name,
               int waitMilliseconds = kLockWaitMilliseconds);
    ~PlayerLock();
    PlayerLock(const PlayerLock&) = delete;
    PlayerLock& operator=(const PlayerLock&) = delete;

    // 0 while the lock is held; EBUSY when another program held it for the whole wait; otherwise
    // the errno of the call that failed (the lock is then not held and no lock file is left).
    int error() const { return error_; }

    // Reads the lock again: 0 when it still holds what this program wrote, ENOLCK when it was
    // taken over, or the errno of a failed read.
    int stillHeld();

    // The path of the temporary file that a save under this lock writes before renaming it into
    // place: beside the player folder, its name carrying this lock's token.
    const std::string& temporaryPath() const { return temporary_; }

private:
    int take(int waitMilliseconds);
    // Whether a lock found names a process of this very scope (Disk::processScope) that has
    // ended, or this process itself, which holds no lock between two operations.
    bool ownerHasEnded(const std::string& found, const std::string& scope, long long process);

    Disk& disk_;
    std::string playerFolder_;
    std::string path_;
    std::string contents_;  // what this program wrote into the lock
    std::string temporary_;
    int error_ = 0;
};

}  // namespace calquino
