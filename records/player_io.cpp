#include "records/player_io.h"

#include <cerrno>

#include "records/errors.h"

#include <unistd.h>

namespace calquino {

namespace {

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The error of a failed call on path: ENOENT means "File not found" only when the folder that
// should hold path exists; otherwise a folder on the path is missing.
[[noreturn]] void fail(Disk& disk, int err, const std::string& path) {
    if (err == ENOENT && !isFolder(disk, parentFolder(path))) err = ENOTDIR;
    throw IoError(ioErrorText(err));
}

// Temporary files are ".calquino-<process>-<count>.tmp".
const std::string kTemporaryStart = ".calquino-";
const std::string kTemporaryEnd = ".tmp";
constexpr long long kStaleTemporarySeconds = 60 * 60;

std::string temporaryName(unsigned count) {
    return kTemporaryStart + std::to_string(getpid()) + "-" + std::to_string(count) + kTemporaryEnd;
}

bool isTemporaryName(const std::string& name) {
    if (name.size() <= kTemporaryStart.size() + kTemporaryEnd.size() || name.rfind(kTemporaryStart, 0) != 0 ||
        name.compare(name.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kTemporaryEnd) != 0)
        return false;
    const std::string middle =
        name.substr(kTemporaryStart.size(), name.size() - kTemporaryStart.size() - kTemporaryEnd.size());
    const std::size_t dash = middle.find('-');
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(middle.substr(0, dash)) && digits(middle.substr(dash + 1));
}

}  // namespace

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 32 || byte == 127) return false;
#ifdef _WIN32
        // "a:b" names a stream of the file "a" (or a drive): never a plain entry there.
        if (c == ':') return false;
#endif
    }
    return true;
}

bool isFolder(Disk& disk, const std::string& path) {
    FileInfo info;
    return disk.stat(path, info) == 0 && info.folder;
}

bool isExistingFile(Disk& disk, const std::string& path) {
    FileInfo info;
    return disk.stat(path, info) == 0 && !info.folder;
}

std::string parentFolder(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1])) --end;
    while (end > 0 && !isSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

int makeFolders(Disk& disk, const std::string& folder) {
    int err = disk.mkdir(folder);
    if (err == ENOENT) {
        const std::string parent = parentFolder(folder);
        if (parent.empty() || parent.size() >= folder.size()) return err;
        const int parentErr = makeFolders(disk, parent);
        if (parentErr != 0 && parentErr != EEXIST) return parentErr;
        err = disk.mkdir(folder);
    }
    return err;
}

std::string readWholeFile(Disk& disk, const std::string& path) {
    int fd = -1;
    if (int err = disk.open(path, OpenMode::Read, fd)) fail(disk, err, path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        std::size_t got = 0;
        if (int err = disk.read(fd, buffer, sizeof buffer, got)) {
            disk.close(fd);
            fail(disk, err, path);
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    if (int err = disk.close(fd)) fail(disk, err, path);
    return bytes;
}

void removeStaleTemporaries(Disk& disk, const std::string& folder) {
    const std::string parent = parentFolder(folder);
    std::vector<FolderEntry> entries;
    if (parent.empty() || disk.list(parent, entries) != 0) return;
    for (const auto& entry : entries) {
        if (entry.folder || !isTemporaryName(entry.name)) continue;
        FileInfo info;
        if (disk.stat(parent + entry.name, info) == 0 && !info.folder &&
            info.secondsSinceChange >= kStaleTemporarySeconds)
            disk.unlink(parent + entry.name);
    }
}

void replaceFile(Disk& disk, const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string target = folder + name;
    const std::string parent = parentFolder(folder);

    // A name taken by another save (or left by a stopped one) is passed over.
    static unsigned counter = 0;
    std::string temporary;
    int fd = -1;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temporary = parent + temporaryName(++counter);
        err = disk.open(temporary, OpenMode::CreateNew, fd);
    }
    if (err) fail(disk, err, temporary);

    const auto abandon = [&](int error, bool open, const std::string& path) {
        if (open) disk.close(fd);
        disk.unlink(temporary);
        fail(disk, error, path);
    };

    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t written = 0;
        err = disk.write(fd, bytes.data() + done, bytes.size() - done, written);
        if (!err && written == 0) err = EIO;  // a write that makes no progress would loop forever
        if (err) abandon(err, true, temporary);
        done += written;
    }
    if ((err = disk.fsync(fd))) abandon(err, true, temporary);
    if ((err = disk.close(fd))) abandon(err, false, temporary);
    if ((err = disk.rename(temporary, target))) abandon(err, false, target);

    // The rename itself survives a power cut only once the folder is flushed. The new file is in
    // place whatever happens now, so the save has not failed: a folder that cannot be opened or
    // flushed (file systems that cannot flush a folder say EINVAL) is passed over.
    int folderFd = -1;
    if (disk.open(folder, OpenMode::Folder, folderFd) == 0) {
        disk.fsync(folderFd);
        disk.close(folderFd);
    }
}

}  // namespace calquino
