// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the page, a table or the history goes: standard output ("-"), or a file written whole or
// not at all through the system's disk. The bytes go to a temporary file beside the file, 64 KiB
// at a time, which is flushed and renamed over it at the end (records/file_io.h); a symbolic link
// stays and its file is replaced; a device or a pipe already there is written into, never
// replaced. Errors are kept in French.

#include <string>
#include <string_view>

#include "bilan/output.h"

namespace calquino {
class Disk;
}

namespace calquino::bilan {

class Target : public Output {
public:
    // Makes the temporary file at once, so that an output that cannot be written is said before
    // the class is read. The files go through disk, which outlives the target.
    Target(Disk& disk, std::string path);
    ~Target() override;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void write(std::string_view bytes) override;
    // Ends the writing; the error, or empty. The file is in place only then.
    std::string finish();
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    void flush();

    Disk& disk_;
    std::string path_;
    std::string error_;
    std::string buffer_;
    std::string file_;  // the plain file replaced at the end (a link's file); empty when written in place
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace calquino::bilan
