// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole reads, whole writes and the safe replacement of a file, through a Disk: the one way the
// player files, the locks, the detail files, the pending files and the class summary's pages read
// and write, so that a test can fail any of their calls.
//
// Each returns 0 or the errno of the call that failed.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace calquino {

class Disk;

inline constexpr std::size_t kNoReadLimit = std::numeric_limits<std::size_t>::max();

// Reads from fd to the end of the file, appending to bytes; stops early once more than limit bytes
// are read.
int readAll(Disk& disk, int fd, std::string& bytes, std::size_t limit = kNoReadLimit);

// Writes every byte; a write that makes no progress fails with EIO rather than loop for ever.
int writeAll(Disk& disk, int fd, std::string_view bytes);

// Every byte of the file at path (at most a little over limit), into bytes; the file is closed
// whatever happens.
int readFile(Disk& disk, const std::string& path, std::string& bytes, std::size_t limit = kNoReadLimit);

// Makes target hold exactly bytes without ever leaving it half written: the bytes go to the new
// file temporary (same file system), which is flushed and closed, then, once lastLook() says 0,
// renamed over target; target's folder is flushed afterwards. A temporary file of that name left
// by an earlier try is removed first. On a failure before the rename the old target stays as it
// was, no temporary file is left, the errno is returned and failedPath (when given) names the file
// it concerns (temporary, or target for the last look and the rename). Once the rename is made
// nothing fails: a folder that cannot be flushed (file systems that cannot flush a folder say
// EINVAL) is passed over. The new file gets the permissions of a newly created file.
int replaceWhole(Disk& disk, const std::string& target, std::string_view bytes,
                 const std::string& temporary, const std::function<int()>& lastLook = {},
                 std::string* failedPath = nullptr);

// The end of replaceWhole, for bytes written in parts as they come (the class summary's pages and
// tables): fd is the temporary file, made with OpenMode::CreateNew and holding every byte. It is
// flushed, closed and renamed over target as replaceWhole does; on a failure it is closed and
// removed, and the old target stays as it was.
int finishReplace(Disk& disk, int fd, const std::string& temporary, const std::string& target,
                  const std::function<int()>& lastLook = {}, std::string* failedPath = nullptr);

}  // namespace calquino
