// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player files that the reliability tests' saver writes, and how a test tells a whole one
// from a torn one. Each save holds the title line, `padding` lines that name the writer and the
// round (so that two saves never hold the same bytes), and then the new history line
// "round <writer> <round> <hash>", where hash is the FNV-1a hash of every byte before that line.
// A file cut short, or made of pieces of two saves, fails the hash.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "records/player_file.h"

namespace calquino::reliability {

inline std::string hashText(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

inline std::vector<std::string> historyOfRound(const std::string& writer, long round, int padding) {
    std::vector<std::string> lines{std::string(kTitleLine)};
    for (int i = 0; i < padding; ++i)
        lines.push_back("writer " + writer + ", round " + std::to_string(round) + ", line " +
                        std::to_string(i) + " ....................................");
    return lines;
}

inline std::string closingLine(const std::string& writer, long round, std::string_view before) {
    return "round " + writer + " " + std::to_string(round) + " " + hashText(before);
}

struct SavedFile {
    bool whole = false;
    std::string writer;
    long round = 0;
    std::string why;  // what is wrong when not whole
};

inline SavedFile examine(const std::string& bytes) {
    SavedFile f;
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) {
        f.why = "does not end with CR LF (" + std::to_string(bytes.size()) + " bytes)";
        return f;
    }
    const std::size_t start = bytes.rfind("\r\n", bytes.size() - 3);
    if (start == std::string::npos) {
        f.why = "a single line";
        return f;
    }
    const std::string last = bytes.substr(start + 2, bytes.size() - start - 4);
    const std::string before = bytes.substr(0, start + 2);
    char writer[64];
    long round = 0;
    char hash[32];
    if (std::sscanf(last.c_str(), "round %63s %ld %31s", writer, &round, hash) != 3) {
        f.why = "last line is \"" + last.substr(0, 80) + "\"";
        return f;
    }
    if (hashText(before) != hash) {
        f.why = "hash of the first " + std::to_string(before.size()) + " bytes does not match";
        return f;
    }
    if (before.rfind("*_*\r\n", 0) != 0) {
        f.why = "no header line";
        return f;
    }
    f.whole = true;
    f.writer = writer;
    f.round = round;
    return f;
}

// One line of the saver: "saved <round> <begin> <end>", the times in microseconds of the steady
// clock. round is -1 for any other line.
struct SaveReport {
    long round = -1;
    long long begin = 0, end = 0;
};

inline SaveReport parseSaved(const std::string& line) {
    SaveReport r;
    long round = 0;
    long long begin = 0, end = 0;
    char rest = 0;
    if (std::sscanf(line.c_str(), "saved %ld %lld %lld%c", &round, &begin, &end, &rest) == 3)
        r = {round, begin, end};
    return r;
}

}  // namespace calquino::reliability
