// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/player_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "records/errors.h"
#include "records/file_io.h"
#include "records/lock.h"
#include "records/platform.h"

namespace calquino {

namespace {

bool isSeparator(char c) {
    return c == '/' || (kWindows && c == '\\');
}

// The error of a failed call on path: ENOENT means "File not found" only when the folder that
// should hold path exists; otherwise a folder on the path is missing.
[[noreturn]] void fail(Disk& disk, int err, const std::string& path) {
    if (err == ENOENT && !isFolder(disk, parentFolder(path))) err = ENOTDIR;
    throw IoError(ioErrorText(err));
}

// Temporary files are ".calquino-<computer>-<process>-<token>.tmp": the computer's name with every
// byte but letters, digits, '.', '_' and '-' written as '_' (at most 64 of them), the process
// number, and the 16 hexadecimal digits of the token of the lock the save is made under.
const std::string kTemporaryStart = ".calquino-";
const std::string kTemporaryEnd = ".tmp";
constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kLongestComputer = 64;

bool isComputerByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::string temporaryFileName(const std::string& computer, long long process, std::uint64_t token) {
    std::string plain;
    for (char c : computer.substr(0, kLongestComputer)) plain += isComputerByte(c) ? c : '_';
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(token));
    return kTemporaryStart + plain + "-" + std::to_string(process) + "-" + digits + kTemporaryEnd;
}

bool isTemporaryName(const std::string& name) {
    return !temporaryToken(name).empty();
}

std::string temporaryToken(const std::string& name) {
    if (name.size() <= kTemporaryStart.size() + kTemporaryEnd.size() ||
        name.rfind(kTemporaryStart, 0) != 0 ||
        name.compare(name.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kTemporaryEnd) != 0)
        return "";
    const std::string middle =
        name.substr(kTemporaryStart.size(), name.size() - kTemporaryStart.size() - kTemporaryEnd.size());
    const auto all = [](const std::string& text, const char* bytes) {
        return !text.empty() && text.find_first_not_of(bytes) == std::string::npos;
    };
    const std::size_t last = middle.rfind('-');
    if (last == std::string::npos) return "";
    const std::string end = middle.substr(last + 1);
    const std::string before = middle.substr(0, last);
    const std::size_t second = before.rfind('-');
    if (second == std::string::npos || end.size() != kRandomDigits || !all(end, "0123456789abcdef"))
        return "";
    const std::string computer = before.substr(0, second);
    const bool ok = all(before.substr(second + 1), "0123456789") && !computer.empty() &&
                    computer.size() <= kLongestComputer &&
                    std::all_of(computer.begin(), computer.end(), isComputerByte);
    return ok ? end : "";
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 32 || byte == 127) return false;
        // On Windows "a:b" names a stream of the file "a" (or a drive): never a plain entry there.
        if (kWindows && c == ':') return false;
    }
    return true;
}

bool windowsRefusesName(const std::string& name) {
    if (name.empty()) return false;
    if (name.back() == '.' || name.back() == ' ') return true;
    if (name.find_first_of("<>:\"/\\|?*") != std::string::npos) return true;
    // The device names, also as "con.tsv" or "CON .txt": the part before the first dot, without
    // its final blanks.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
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

std::string playerFolder(const std::string& baseFolder) {
    const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    std::string folder = baseFolder;
    folder.append(1, sep)
        .append(kPlayersParentName)
        .append(1, sep)
        .append(kPlayerFolderName)
        .append(1, sep);
    return folder;
}

std::string playerFolderPath() {
    std::string path(kPlayersParentName);
    path.append("/").append(kPlayerFolderName);
    return path;
}

std::string siblingFolder(const std::string& playerFolder, const std::string& name) {
    std::size_t end = playerFolder.size();
    while (end > 0 && isSeparator(playerFolder[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !isSeparator(playerFolder[start - 1])) --start;
    const std::string last = playerFolder.substr(start, end - start);
    const char separator = end < playerFolder.size() ? playerFolder[end] : '/';
    if (last.empty() || last == "." || last == "..") {
        std::string folder = playerFolder.empty() ? std::string(".") : playerFolder;
        if (!isSeparator(folder.back())) folder += separator;
        return folder + ".." + separator + name + separator;
    }
    return playerFolder.substr(0, start) + name + separator;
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
    std::string bytes;
    if (const int err = readFile(disk, path, bytes)) fail(disk, err, path);
    return bytes;
}

void removeStaleTemporaries(Disk& disk, const std::string& folder) {
    const std::string parent = parentFolder(folder);
    std::vector<FolderEntry> entries;
    if (parent.empty() || disk.list(parent, entries) != 0) return;
    std::vector<std::string> candidates;
    for (const auto& entry : entries)
        if (!entry.folder && (isTemporaryName(entry.name) || isLockAsideName(entry.name)))
            candidates.push_back(entry.name);
    if (candidates.empty()) return;
    // Read after the listing: a save's lock is taken before its temporary file is made and given
    // up after the file is renamed, so a temporary file listed above whose lock is not held now
    // belongs to no save under way. When a lock cannot be read, nothing is removed.
    std::vector<std::string> held;
    if (!heldLockTokens(disk, folder, held)) return;
    for (const std::string& name : candidates) {
        // A lock moved aside (to be given up or taken over) carries its lock's token inside.
        const std::string token =
            isLockAsideName(name) ? lockTokenIn(disk, parent + name) : temporaryToken(name);
        if (!token.empty() && std::find(held.begin(), held.end(), token) != held.end()) continue;
        disk.unlink(parent + name);
    }
}

void replaceFile(Disk& disk, const std::string& folder, const std::string& name, const std::string& bytes,
                 PlayerLock& lock) {
    // The lock must still be this program's own right before the rename: one taken over while
    // this program was frozen belongs to another that may have saved since. Should this program
    // freeze between that look and the rename, the program that takes the lock over removes the
    // temporary file first, and the rename fails.
    std::string failedPath;
    if (const int err = replaceWhole(
            disk, folder + name, bytes, lock.temporaryPath(), [&lock] { return lock.stillHeld(); },
            &failedPath))
        fail(disk, err, failedPath);
}

}  // namespace calquino
