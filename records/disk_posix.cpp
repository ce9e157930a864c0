// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The system's disk on Linux and the other POSIX systems.
#include "records/disk.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calquino {

namespace {

// Carries out the file calls of Disk with the matching POSIX calls and hands back the errno of a
// failure as the return value. The class has no fields: an open file exists only as the descriptor
// that open gives the caller, who passes it to the other calls and must close it. Opening, reading
// and writing start again when a signal interrupts them, but a short count goes back as it is, so
// a caller with more to move calls again. Clock, pause and random bits come from the base class.
class SystemDisk : public Disk {
public:
    int open(const std::string& path, OpenMode mode, int& fd) override {
        // Keeps the descriptor from passing to a program started through exec.
        int flags = O_CLOEXEC;
        switch (mode) {
        // A pipe opened for reading would wait for a writer, and a device may never end:
        // the open must not wait, and only a plain file is read.
        case OpenMode::Read: flags |= O_RDONLY | O_NONBLOCK | O_NOCTTY; break;
        // With O_EXCL the test for the name and the creation are one step, so of two programs
        // creating the same name only one succeeds.
        case OpenMode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
        case OpenMode::Folder: flags |= O_RDONLY | O_DIRECTORY; break;
        // A pipe with no reader must not make the open wait either.
        case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY; break;
        }
        do {
            fd = ::open(path.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return errno;
        // The check looks at the open descriptor, not at the path, so it judges the very file that
        // will be used even if the name is replaced meanwhile. F_SETFL then sets the status flags
        // anew, which drops O_NONBLOCK; O_APPEND must be named again there, or writes would no
        // longer go to the end.
        if (mode == OpenMode::Read || mode == OpenMode::Append) {
            struct stat st;
            int err = 0;
            if (::fstat(fd, &st) != 0)
                err = errno;
            else if (S_ISDIR(st.st_mode))
                err = EISDIR;
            else if (!S_ISREG(st.st_mode))
                err = EACCES;
            else if (::fcntl(fd, F_SETFL, mode == OpenMode::Read ? O_RDONLY : O_APPEND) !=
                     0)  // the file may wait again
                err = errno;
            if (err) {
                ::close(fd);
                // The number is closed and may soon belong to another file, so the caller must not
                // get it back.
                fd = -1;
                return err;
            }
        }
        return 0;
    }
    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        ssize_t n;
        do {
            n = ::read(fd, buffer, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return errno;
        got = static_cast<std::size_t>(n);
        return 0;
    }
    int readAt(int fd, long long offset, char* buffer, std::size_t size, std::size_t& got) override {
        ssize_t n;
        do {
            n = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0) return errno;
        got = static_cast<std::size_t>(n);
        return 0;
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        ssize_t n;
        // EINTR means that nothing was written. A signal arriving after 300 of 500 bytes gives 300
        // instead, so the retry never writes bytes twice.
        do {
            n = ::write(fd, data, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return errno;
        written = static_cast<std::size_t>(n);
        return 0;
    }
    int fsync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }
    // The descriptor is gone after close whatever it returns, so EINTR is not retried.
    int close(int fd) override { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    // The new name is made before the old one goes, so the file always has at least one name; for
    // a moment both lead to it.
    int renameNoReplace(const std::string& from, const std::string& to) override {
        // A hard link is made only where nothing is: one step on the server. File systems
        // without hard links fall back to a look just before the rename.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
        // Kept at once, since later calls may change errno.
        const int err = errno;
        // These errors say that no link can be made here, which tells nothing about the target
        // name. EEXIST is not among them and goes straight back to the caller.
        if (err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == EXDEV || err == EMLINK)
            return Disk::renameNoReplace(from, to);
        return err;
    }
    int unlink(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
    int mkdir(const std::string& path) override { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }
    int stat(const std::string& path, FileInfo& info) override {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return errno;
        info.folder = S_ISDIR(st.st_mode);
        info.size = static_cast<long long>(st.st_size);
        const std::time_t now = std::time(nullptr);
        // A file changed at 100 and looked at when the clock shows 160 gives 60. A file server
        // whose clock runs ahead gives 0, not a negative age.
        info.secondsSinceChange = now > st.st_mtime ? static_cast<long long>(now - st.st_mtime) : 0;
        return 0;
    }
    int list(const std::string& folder, std::vector<FolderEntry>& entries) override {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) return errno;
        // Entries come as bare names, which stat would look for in the current folder; "Eleves"
        // and "x" must become "Eleves/x".
        std::string prefix = folder;
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        int err = 0;
        for (;;) {
            // readdir returns null both at the end and on failure. Only errno tells them apart,
            // and a value left by an earlier call, such as the stat below, would look like a
            // failure.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                err = errno;
                break;
            }
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            bool folderEntry = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                // a link counts as what it points to, as the existence tests see it
                struct stat st;
                // A link whose target is missing fails the stat and is listed as no folder.
                folderEntry = ::stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            // Entries are added behind whatever the vector already holds, and those read before a
            // failure stay in it.
            entries.push_back({name, folderEntry});
        }
        ::closedir(dir);
        return err;
    }
    int hide(const std::string&) override { return 0; }
    int whoAmI(std::string& computer, long long& process) override {
        // One byte more than is offered to gethostname, and zeroed, so the name ends properly even
        // if the call cuts it short.
        char name[HOST_NAME_MAX + 1] = {};
        if (::gethostname(name, sizeof name - 1) != 0) return errno;
        // Both results are set only after the last check, so a failure leaves them untouched.
        if (name[0] == '\0') return EINVAL;
        computer = name;
        process = static_cast<long long>(::getpid());
        return 0;
    }
    bool processRuns(long long process) override {
        // For kill, zero and negative numbers mean groups of processes. The comparison refuses a
        // number too large for pid_t: with 32 bits, 4294967297 would turn into process 1.
        if (process <= 0 || process != static_cast<pid_t>(process)) return false;
        // Signal 0 delivers nothing and only tests whether the process can be reached.
        return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
    }
    std::string processScope() override {
        static const std::string scope = [] {
            char boot[64] = {};
            const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
            if (fd < 0) return std::string();
            const ssize_t n = ::read(fd, boot, sizeof boot - 1);
            ::close(fd);
            char space[64] = {};
            const ssize_t m = ::readlink("/proc/self/ns/pid", space, sizeof space - 1);
            // Both parts are needed, or the scope is empty. A single byte read would be at best a
            // bare line break.
            if (n <= 1 || m <= 0) return std::string();
            std::string text(boot, static_cast<std::size_t>(n));
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            // readlink writes no end mark, so the length it returned bounds the text.
            return text + " " + std::string(space, static_cast<std::size_t>(m));
        }();
        return scope;
    }
};

}  // namespace

Disk& systemDisk() {
    // Built at the first call and shared by all callers from then on.
    static SystemDisk disk;
    return disk;
}

}  // namespace calquino
