// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file system held in memory, for the fuzz targets: loading and saving a player thousands of
// times a second without touching the machine's disk. Paths are plain strings; a folder is a name
// in `folders`, a file a name in `files`.

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "records/disk.h"

namespace calquino::fuzzing {

// Carries out the Disk operations on two containers that a fuzz target may also fill and inspect
// directly. An open checks the path and hands out a descriptor; reads and writes turn that
// descriptor back into a path and look the bytes up by name on each call. File operations report 0
// or an errno value, and the machine's identity is fixed, so the same input runs the same way each
// time.
class MemoryDisk : public Disk {
public:
    std::map<std::string, std::string> files;
    // Entries must be stored without a final slash, because lookups trim the path first. Parents
    // are not implied: "m/Eleves" needs "m" listed too if it is to have a parent.
    std::set<std::string> folders;

    int open(const std::string& path, OpenMode mode, int& fd) override {
        switch (mode) {
        case OpenMode::Read:
            if (!files.count(path)) return folders.count(trimmed(path)) ? EISDIR : ENOENT;
            break;
        case OpenMode::CreateNew:
            // A taken name is refused, so of two attempts to create the same file only the first
            // succeeds.
            if (files.count(path) || folders.count(trimmed(path))) return EEXIST;
            if (!folders.count(trimmed(parentOf(path)))) return ENOENT;
            // Indexing the map creates the empty file at once, so it exists even if nothing is
            // ever written.
            files[path];
            break;
        case OpenMode::Folder:
            if (!folders.count(trimmed(path))) return ENOENT;
            break;
        case OpenMode::Append:
            if (folders.count(trimmed(path))) return EISDIR;
            // The parent folder matters only when the append has to create the file.
            if (!files.count(path) && !folders.count(trimmed(parentOf(path)))) return ENOENT;
            files[path];
            break;
        }
        // Numbers are not reused, so a closed descriptor gives EBADF instead of reaching a file
        // opened later.
        fd = next_++;
        open_[fd] = {path, 0};
        return 0;
    }
    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        auto it = open_.find(fd);
        if (it == open_.end()) return EBADF;
        const std::string& bytes = files[it->second.path];
        // The end of the file is success with got at 0: ten bytes read four at a time give 4, 4,
        // 2, then 0.
        got = 0;
        while (got < size && it->second.pos < bytes.size()) buffer[got++] = bytes[it->second.pos++];
        return 0;
    }
    int readAt(int fd, long long offset, char* buffer, std::size_t size, std::size_t& got) override {
        auto it = open_.find(fd);
        if (it == open_.end()) return EBADF;
        const std::string& bytes = files[it->second.path];
        got = 0;
        // Works on its own position, leaving the one read advances alone; an offset at or past the
        // end gives got 0.
        for (auto at = static_cast<std::size_t>(offset); got < size && at < bytes.size();)
            buffer[got++] = bytes[at++];
        return 0;
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        auto it = open_.find(fd);
        if (it == open_.end()) return EBADF;
        // Bytes go at the end whatever the read position, and a write is never partial.
        files[it->second.path].append(data, size);
        written = size;
        return 0;
    }
    int fsync(int fd) override { return open_.count(fd) ? 0 : EBADF; }
    int close(int fd) override { return open_.erase(fd) ? 0 : EBADF; }
    int rename(const std::string& from, const std::string& to) override {
        auto it = files.find(from);
        if (it == files.end()) return ENOENT;
        if (folders.count(trimmed(to))) return EISDIR;
        if (!folders.count(trimmed(parentOf(to)))) return ENOENT;
        // Taking the bytes out and erasing the old name before storing keeps the contents when
        // both names are the same.
        std::string bytes = std::move(it->second);
        files.erase(it);
        files[to] = std::move(bytes);
        return 0;
    }
    int unlink(const std::string& path) override { return files.erase(path) ? 0 : ENOENT; }
    int mkdir(const std::string& path) override {
        const std::string name = trimmed(path);
        if (folders.count(name) || files.count(name)) return EEXIST;
        const std::string parent = trimmed(parentOf(name));
        // A top-level name such as "m" has an empty parent and needs none.
        if (!parent.empty() && !folders.count(parent)) return ENOENT;
        folders.insert(name);
        return 0;
    }
    int stat(const std::string& path, FileInfo& info) override {
        if (folders.count(trimmed(path))) {
            info.folder = true;
            return 0;
        }
        if (auto it = files.find(path); it != files.end()) {
            info.folder = false;
            info.size = static_cast<long long>(it->second.size());
            return 0;
        }
        return ENOENT;
    }
    int list(const std::string& folder, std::vector<FolderEntry>& entries) override {
        const std::string name = trimmed(folder);
        if (!folders.count(name)) return ENOENT;
        const std::string prefix = name + "/";
        // Only direct children count: listing "m/Eleves" skips "m/Eleves/KEMU1/P", which has
        // another slash after the prefix. Entries are added to whatever the caller's vector holds.
        for (const auto& [path, bytes] : files)
            if (path.compare(0, prefix.size(), prefix) == 0 &&
                path.find('/', prefix.size()) == std::string::npos)
                entries.push_back({path.substr(prefix.size()), false});
        for (const auto& f : folders)
            if (f.compare(0, prefix.size(), prefix) == 0 && f.size() > prefix.size() &&
                f.find('/', prefix.size()) == std::string::npos)
                entries.push_back({f.substr(prefix.size()), true});
        return 0;
    }
    int hide(const std::string&) override { return 0; }
    // The lock file target expects these two values in the lock's first two lines.
    int whoAmI(std::string& computer, long long& process) override {
        computer = "memoire";
        process = 1;
        return 0;
    }
    bool processRuns(long long) override { return true; }

    // Folder names are kept without their final separator.
    static std::string trimmed(std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    // The result keeps its final slash, so callers trim it before a folder lookup: "m/Eleves/P"
    // gives "m/Eleves/", and "m" gives an empty string.
    static std::string parentOf(const std::string& path) {
        const std::string t = trimmed(path);
        const std::size_t slash = t.rfind('/');
        return slash == std::string::npos ? std::string() : t.substr(0, slash + 1);
    }

private:
    struct OpenFile {
        std::string path;
        std::size_t pos;
    };
    std::map<int, OpenFile> open_;
    // Starts above 0, 1 and 2, the usual numbers of the standard streams.
    int next_ = 3;
};

}  // namespace calquino::fuzzing
