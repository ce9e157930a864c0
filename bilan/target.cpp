// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/target.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "bilan/file_kinds.h"
#include "bilan/text.h"
#include "records/disk.h"
#include "records/file_io.h"
#include "records/platform.h"

namespace calquino::bilan {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kNameAttempts = 100;

const char* const kStandardOutputError = "écriture impossible sur la sortie standard";

// Six letters or digits drawn from bits, for the temporary file's name.
std::string randomSuffix(std::uint64_t bits) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int k = 0; k < 6; ++k, bits /= 62) suffix += kLetters[bits % 62];
    return suffix;
}

}  // namespace

Target::Target(Disk& disk, std::string path) : disk_(disk), path_(std::move(path)) {
    if (path_ == "-") return;
    FileInfo info;
    if (disk_.stat(path_, info) == 0 && info.folder) {
        error_ = frenchIoError(EISDIR);
        return;
    }
    int err = 0;
    if (openInPlace(path_, fd_, err)) {
        if (err != 0) error_ = frenchIoError(err);
        return;
    }
    file_ = replacedFile(path_);
    // The temporary file ".NAME.XXXXXX" in the file's folder.
    const std::size_t slash = file_.find_last_of(kWindows ? "/\\" : "/");
    const std::string folder = slash == std::string::npos ? std::string() : file_.substr(0, slash + 1);
    const std::string name = file_.substr(slash == std::string::npos ? 0 : slash + 1);
    err = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && err == EEXIST; ++attempt) {
        temporary_ = folder + "." + name + "." + randomSuffix(disk_.randomBits());
        err = disk_.open(temporary_, OpenMode::CreateNew, fd_);
    }
    if (err != 0) {
        fd_ = -1;
        // Windows says ENOTDIR for a folder of the path that is missing.
        error_ =
            err == ENOENT || (kWindows && err == ENOTDIR) ? "dossier introuvable" : frenchIoError(err);
    }
}

Target::~Target() {
    if (fd_ < 0) return;
    disk_.close(fd_);
    if (!file_.empty()) disk_.unlink(temporary_);
}

void Target::write(std::string_view bytes) {
    if (!error_.empty()) return;
    if (path_ == "-") {
        // Standard output, the same on every system: written as the text comes, flushed at the end.
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
            error_ = kStandardOutputError;
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) flush();
}

void Target::flush() {
    if (error_.empty())
        if (const int err = writeAll(disk_, fd_, buffer_)) error_ = frenchIoError(err);
    buffer_.clear();
}

std::string Target::finish() {
    if (path_ == "-") {
        if (error_.empty() && std::fflush(stdout) != 0) error_ = kStandardOutputError;
        return error_;
    }
    flush();
    if (fd_ < 0) return error_;
    if (file_.empty()) {  // a device or a pipe
        const int closed = disk_.close(std::exchange(fd_, -1));
        if (error_.empty() && closed != 0) error_ = frenchIoError(closed);
        return error_;
    }
    if (!error_.empty()) return error_;  // the temporary file goes with the target
    if (const int err = finishReplace(disk_, std::exchange(fd_, -1), temporary_, file_))
        error_ = frenchIoError(err);
    return error_;
}

}  // namespace calquino::bilan
