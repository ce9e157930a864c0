// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-system layer of the player records: every file access of the records goes through a
// Disk, at the level of the system calls, so that tests can make any single call fail with a
// chosen error and check what a save leaves behind.
//
// Every call returns 0 on success or an errno value (ENOENT, EACCES, ENOSPC, ...); out-parameters
// are only meaningful on success. Paths are UTF-8 bytes.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace calquino {

enum class OpenMode {
    Read,       // an existing plain file, for reading; anything else that is no folder (a pipe,
                // a device, a socket) is refused with EACCES, without waiting for a writer
    CreateNew,  // a new file for writing, created with 0666 less the umask; fails with EEXIST
                // if the name is taken
    Folder,     // a folder, only to flush it (fsync) after a rename inside it
    Append,     // a plain file for writing, every write going to its end; created with 0666 less
                // the umask when missing; anything else that is no folder is refused with EACCES,
                // without waiting for a reader
};

struct FileInfo {
    bool folder = false;  // true for a folder (also reached through a symbolic link)
    // Whole seconds since the entry's contents last changed; 0 when that lies in the future.
    long long secondsSinceChange = 0;
    long long size = 0;  // bytes, for a plain file
};

struct FolderEntry {
    std::string name;
    bool folder = false;
};

class Disk {
public:
    virtual ~Disk() = default;

    virtual int open(const std::string& path, OpenMode mode, int& fd) = 0;
    // Reads at most size bytes; got == 0 at the end of the file.
    virtual int read(int fd, char* buffer, std::size_t size, std::size_t& got) = 0;
    // Reads at most size bytes from offset, leaving the position of read() where it was; got == 0
    // past the end of the file.
    virtual int readAt(int fd, long long offset, char* buffer, std::size_t size, std::size_t& got) = 0;
    // Writes at most size bytes; written may be less than size.
    virtual int write(int fd, const char* data, std::size_t size, std::size_t& written) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    // Replaces `to` by `from` in one step (both on the same file system).
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Moves `from` to `to` only when nothing is at `to` (EEXIST otherwise). On a file system
    // without such a move, the name is looked at just before a rename.
    virtual int renameNoReplace(const std::string& from, const std::string& to) {
        FileInfo there;
        const int err = stat(to, there);
        if (err == 0) return EEXIST;
        if (err != ENOENT) return err;
        return rename(from, to);
    }
    virtual int unlink(const std::string& path) = 0;
    // One folder; its parent must exist. EEXIST when the name is taken.
    virtual int mkdir(const std::string& path) = 0;
    virtual int stat(const std::string& path, FileInfo& info) = 0;
    // The entries of a folder in the order the system returns them, "." and ".." left out,
    // hidden ones included.
    virtual int list(const std::string& folder, std::vector<FolderEntry>& entries) = 0;
    // Hides a folder the program has just created. Linux folders have no hidden attribute, so the
    // system's disk does nothing and returns 0; the rules still call it once, after creating the
    // player folder, and tests count that call.
    virtual int hide(const std::string& path) = 0;

    // Who is saving, for the locks of the player folder (records/lock.h), which other programs
    // read to tell whose a lock is, and for names of temporary files that no other computer
    // sharing the folder can take: computer is this computer's network name (its host name, as
    // UTF-8 bytes, not empty), process the number of this process. Returns 0, or the errno of the
    // failure (ENAMETOOLONG, EINVAL, ...), computer and process being then left as they were.
    virtual int whoAmI(std::string& computer, long long& process) = 0;

    // Whether a process of that number runs on this computer now. false only when the system says
    // that none does (ESRCH); true when one runs, or when the system cannot tell (EPERM: the
    // process of another user). A lock whose computer is this one and whose process has ended is
    // taken over at once.
    virtual bool processRuns(long long process) = 0;

    // What names the processes among which processRuns answers for a process number: on Linux
    // the boot of the machine and the process-number namespace, on Windows this boot of the
    // user's session. Computers cloned from one disk image, or containers on one machine, never
    // share it, though they share host names and process numbers. "" where the system gives none:
    // a lock is then never judged by its process.
    virtual std::string processScope() { return ""; }

    // Time, pauses and chance, which the locks, the names of temporary files and the retries of a
    // busy file take from the disk they work on, so that tests give their own. The system's disk
    // gives this process's monotonic clock in milliseconds, a real pause, and 64 random bits drawn
    // from a source seeded by the system and the clock: programs on computers cloned from one disk
    // image never draw the same.
    virtual long long monotonicMilliseconds();
    virtual void pause(int milliseconds);
    virtual std::uint64_t randomBits();
};

// The real file system of the machine.
Disk& systemDisk();

// The text of the I/O error for an errno value: "File not found", "Invalid filename",
// "Too many open files", "Access denied", "Invalid file handle", "Disk Full", or
// "Unknown Run-Time error : NNN" with the number padded to three digits. ENOENT reads as
// "File not found"; a caller that knows a folder on the path is missing passes ENOTDIR. The errors
// of a network share that drops, stalls or goes stale read as a French sentence that says so, and
// ENOLCK (a lock taken over while this program was frozen) as one that says the save was
// interrupted.
std::string ioErrorText(int err);

}  // namespace calquino
