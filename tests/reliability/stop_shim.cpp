// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libcalquino-stop-shim.so, preloaded (LD_PRELOAD) into a saver: it stops the process with
// SIGSTOP at one chosen system call of a save, as a computer freezes there (a lid closed, a
// stalled network), for the tests of a frozen computer on the network share.
//
//   CALQUINO_STOP=<point>:<n>   stop at the n-th time the point is reached (1 for the first)
//
// The points, in the order a save reaches them:
//   lock-create  just after the lock file was created (the lock is held from here on)
//   temp-open    before the temporary file of the save is created
//   temp-write   before a write into it
//   temp-fsync   before it is flushed
//   temp-close   before it is closed
//   lock-read    before the lock is opened to be read again once the temporary file is closed
//                (the look that the lock is still this program's own, just before the rename)
//   rename       before the temporary file is renamed over the player file
//   release      before the lock is moved aside to be given up, after the save is in place
// Before stopping, the shim writes "stopping <point>" to standard error. It stops once; the
// process goes on when it gets SIGCONT.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

enum Kind : char { kOther = 0, kLock = 1, kTemporary = 2 };

char kinds[4096];  // what each file descriptor is, as far as the points go
bool afterTemporaryClose = false;
int reached = 0;
bool done = false;

Kind kindOf(const char* path) {
    if (path == nullptr) return kOther;
    if (strstr(path, "/Verrous/") != nullptr) return kLock;
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const size_t n = strlen(name);
    if (strncmp(name, ".calquino-", 10) == 0 && n > 4 && strcmp(name + n - 4, ".tmp") == 0)
        return kTemporary;
    return kOther;
}

void at(const char* point) {
    if (done) return;
    const char* wanted = getenv("CALQUINO_STOP");
    if (wanted == nullptr) return;
    const size_t length = strlen(point);
    if (strncmp(wanted, point, length) != 0 || wanted[length] != ':') return;
    if (++reached != atoi(wanted + length + 1)) return;
    done = true;
    char line[64];
    const int size = snprintf(line, sizeof line, "stopping %s\n", point);
    if (size > 0 && write(2, line, static_cast<size_t>(size)) < 0) return;
    raise(SIGSTOP);
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void remember(int fd, Kind kind) {
    if (fd >= 0 && fd < static_cast<int>(sizeof kinds)) kinds[fd] = kind;
}

Kind kindOf(int fd) {
    return fd >= 0 && fd < static_cast<int>(sizeof kinds) ? static_cast<Kind>(kinds[fd]) : kOther;
}

int opened(const char* path, int flags, mode_t mode, const char* name) {
    using Open = int (*)(const char*, int, ...);
    static Open open = nullptr;
    static Open open64 = nullptr;
    Open& call = strcmp(name, "open") == 0 ? open : open64;
    if (call == nullptr) call = real<Open>(name);
    const Kind kind = kindOf(path);
    const bool creates = (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
    if (kind == kTemporary && creates) at("temp-open");
    if (kind == kLock && !creates && afterTemporaryClose) {
        afterTemporaryClose = false;
        at("lock-read");
    }
    const int fd = call(path, flags, mode);
    remember(fd, kind);
    if (fd >= 0 && kind == kLock && creates) at("lock-create");
    return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return opened(path, flags, mode, "open");
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return opened(path, flags, mode, "open64");
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (kindOf(fd) == kTemporary) at("temp-write");
    return call(fd, data, size);
}

int fsync(int fd) {
    static auto call = real<int (*)(int)>("fsync");
    if (kindOf(fd) == kTemporary) at("temp-fsync");
    return call(fd);
}

int close(int fd) {
    static auto call = real<int (*)(int)>("close");
    if (kindOf(fd) == kTemporary) {
        at("temp-close");
        afterTemporaryClose = true;
    }
    remember(fd, kOther);
    return call(fd);
}

int rename(const char* from, const char* to) {
    static auto call = real<int (*)(const char*, const char*)>("rename");
    const Kind kind = kindOf(from);
    if (kind == kTemporary) at("rename");
    if (kind == kLock) at("release");
    return call(from, to);
}
}
