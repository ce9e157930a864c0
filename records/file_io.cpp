// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/file_io.h"

#include <cerrno>

#include "records/disk.h"
#include "records/player_io.h"

namespace calquino {

int readAll(Disk& disk, int fd, std::string& bytes, std::size_t limit) {
    char buffer[65536];
    const std::size_t start = bytes.size();
    // Only bytes added by this call count against limit, and the check comes before each read, so
    // the result can overshoot by up to one buffer: with limit 4096, a 10000-byte file may arrive
    // whole in the first read.
    while (bytes.size() - start <= limit) {
        std::size_t got = 0;
        if (const int err = disk.read(fd, buffer, sizeof buffer, got)) return err;
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return 0;
}

int writeAll(Disk& disk, int fd, std::string_view bytes) {
    // A disk may take fewer bytes than offered (the Windows one caps a call at 0x40000000), so
    // done advances by what was really written. Empty bytes make no call and succeed.
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t written = 0;
        if (const int err = disk.write(fd, bytes.data() + done, bytes.size() - done, written)) return err;
        if (written == 0) return EIO;
        done += written;
    }
    return 0;
}

int readFile(Disk& disk, const std::string& path, std::string& bytes, std::size_t limit) {
    int fd = -1;
    if (const int err = disk.open(path, OpenMode::Read, fd)) return err;
    const int err = readAll(disk, fd, bytes, limit);
    const int closeErr = disk.close(fd);
    // A read error wins over a close error, being the earlier cause.
    return err != 0 ? err : closeErr;
}

int replaceWhole(Disk& disk, const std::string& target, std::string_view bytes,
                 const std::string& temporary, const std::function<int()>& lastLook,
                 std::string* failedPath) {
    int fd = -1;
    int err = disk.open(temporary, OpenMode::CreateNew, fd);
    if (err == EEXIST) {
        // The result is ignored because the second open reports a name that is still taken.
        disk.unlink(temporary);
        err = disk.open(temporary, OpenMode::CreateNew, fd);
    }
    if (!err && (err = writeAll(disk, fd, bytes))) {
        disk.close(fd);
        disk.unlink(temporary);
    }
    if (err) {
        if (failedPath) *failedPath = temporary;
        return err;
    }
    return finishReplace(disk, fd, temporary, target, lastLook, failedPath);
}

int finishReplace(Disk& disk, int fd, const std::string& temporary, const std::string& target,
                  const std::function<int()>& lastLook, std::string* failedPath) {
    const auto failed = [&](int err, const std::string& path) {
        if (failedPath) *failedPath = path;
        return err;
    };
    // Flushed before the rename, so that a power cut cannot leave target naming a file whose bytes
    // never reached the disk.
    int err = disk.fsync(fd);
    if (err) {
        disk.close(fd);
        disk.unlink(temporary);
        return failed(err, temporary);
    }
    if ((err = disk.close(fd))) {
        disk.unlink(temporary);
        return failed(err, temporary);
    }
    // lastLook runs as late as possible, and its error skips the rename. If another program took
    // over the lock and removed temporary, the rename fails and target stays untouched.
    if ((lastLook && (err = lastLook())) || (err = disk.rename(temporary, target))) {
        disk.unlink(temporary);
        return failed(err, target);
    }
    // The rename itself survives a power cut only once the folder is flushed.
    int folderFd = -1;
    if (disk.open(parentFolder(target), OpenMode::Folder, folderFd) == 0) {
        disk.fsync(folderFd);
        disk.close(folderFd);
    }
    return 0;
}

}  // namespace calquino
