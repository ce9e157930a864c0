// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Disk does not tell of a path and the summary needs: whether a pupil's entry is a plain
// file, whether an output goes into a device or a pipe, where a symbolic link leads. One file per
// system: file_kinds_posix.cpp, file_kinds_windows.cpp.

#include <string>

namespace calquino::bilan {

// Whether path is a plain file (or the system cannot tell): a pipe or a device is no player file.
bool plainFile(const std::string& path);

// A device or a pipe already at path (neither a folder nor a plain file): an output is written into
// it rather than replacing it. Returns true and opens it for writing with a file number of the
// system's disk (fd; err says why not, fd staying -1); false when path names no such thing
// (always on Windows).
bool openInPlace(const std::string& path, int& fd, int& err);

// The plain file an output to path replaces: the file a symbolic link at path leads to (the link
// stays), else path itself.
std::string replacedFile(const std::string& path);

}  // namespace calquino::bilan
