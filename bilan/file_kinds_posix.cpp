// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "bilan/file_kinds.h"

namespace calquino::bilan {

// Asks stat, which follows symbolic links, what a path leads to, and realpath which file an output
// would really replace.
bool plainFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

bool openInPlace(const std::string& path, int& fd, int& err) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) return false;
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    err = fd < 0 ? errno : 0;
    return true;
}

std::string replacedFile(const std::string& path) {
    std::string file = path;
    // realpath allocates its result, freed here; when it fails, as for an output not created yet,
    // path stays the answer.
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        file = resolved;
        std::free(resolved);
    }
    return file;
}

}  // namespace calquino::bilan
