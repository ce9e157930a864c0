// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/details.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "records/disk.h"
#include "records/file_io.h"
#include "records/lock.h"
#include "records/pending.h"
#include "records/player_io.h"

namespace calquino {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal digits, at most 18 of them (no sign, no blank); value must lie in 0..max.
bool unsignedNumber(std::string_view text, std::int64_t max, std::int64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (!isDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value <= max;
}

bool int32Field(std::string_view text, bool signedAllowed, std::int32_t& value) {
    const bool negative = signedAllowed && !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    std::int64_t magnitude = 0;
    const std::int64_t max = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    if (!unsignedNumber(text, max, magnitude)) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// yyyy-mm-ddThh:mm:ss with a month 1..12, a day 1..31, hours 0..23, minutes 0..59 and seconds
// 0..60 (a leap second).
bool dateTimeField(std::string_view text) {
    static constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kForm.size()) return false;
    for (std::size_t i = 0; i < kForm.size(); ++i)
        if (kForm[i] == 'd' ? !isDigit(text[i]) : text[i] != kForm[i]) return false;
    const auto two = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int month = two(5), day = two(8), hour = two(11), minute = two(14), second = two(17);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 &&
           second <= 60;
}

std::string tenthsText(std::int64_t tenths) {
    if (tenths < 0) tenths = 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string formatDetailLine(const DetailLine& line) {
    std::string answer = line.reponse;
    for (char& c : answer)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    std::string out = line.date;
    for (const std::string& field :
         {std::to_string(line.niveau), std::to_string(line.a), std::to_string(line.b), answer,
          std::string(line.juste ? "1" : "0"), std::to_string(line.regards), tenthsText(line.dixiemes)}) {
        out += '\t';
        out += field;
    }
    out += '\n';
    return out;
}

std::optional<DetailLine> parseDetailLine(std::string_view text) {
    std::string_view fields[8];
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = text.find('\t', start);
        if (count == 8) return std::nullopt;
        fields[count++] =
            text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count != 8 || !dateTimeField(fields[0])) return std::nullopt;

    DetailLine line;
    line.date = std::string(fields[0]);
    if (!int32Field(fields[1], true, line.niveau) || !int32Field(fields[2], false, line.a) ||
        !int32Field(fields[3], false, line.b) || line.a > 5 || line.b > 5)
        return std::nullopt;
    line.reponse = std::string(fields[4]);
    // A carriage return inside an answer is read as the blank the program writes for one: only a
    // damaged or edited file holds it, and an answer then always writes back as it was read.
    std::replace(line.reponse.begin(), line.reponse.end(), '\r', ' ');
    if (fields[5] != "0" && fields[5] != "1") return std::nullopt;
    line.juste = fields[5] == "1";
    if (!int32Field(fields[6], false, line.regards)) return std::nullopt;

    const std::string_view seconds = fields[7];
    const std::size_t point = seconds.find('.');
    std::int64_t whole = 0, tenth = 0;
    if (point == std::string_view::npos || point + 2 != seconds.size() ||
        !unsignedNumber(seconds.substr(0, point), std::numeric_limits<std::int64_t>::max() / 10 - 1,
                        whole) ||
        !unsignedNumber(seconds.substr(point + 1), 9, tenth))
        return std::nullopt;
    line.dixiemes = whole * 10 + tenth;
    return line;
}

std::vector<DetailLine> readDetailLines(std::string_view bytes) {
    std::vector<DetailLine> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) break;  // a torn last line
        std::string_view text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (std::optional<DetailLine> line = parseDetailLine(text)) lines.push_back(std::move(*line));
        start = end + 1;
    }
    return lines;
}

std::string detailFolder(const std::string& playerFolder) {
    return siblingFolder(playerFolder, std::string(kDetailFolderName));
}

std::string detailPath(const std::string& playerFolder, const std::string& name) {
    return detailFolder(playerFolder) + name + std::string(kDetailExtension);
}

namespace {

// Whether the file of that size is empty or ends with a line break; also when it cannot be read
// (the append that follows meets the same fault and reports it). Only its last byte is read.
bool endsWithLineBreak(Disk& disk, const std::string& path, long long size) {
    int fd = -1;
    if (size <= 0 || disk.open(path, OpenMode::Read, fd) != 0) return true;
    char last = '\n';
    std::size_t got = 0;
    disk.readAt(fd, size - 1, &last, 1, got);
    disk.close(fd);
    return last == '\n';
}

}  // namespace

int appendDetailLines(Disk& disk, const std::string& playerFolder, const std::string& name,
                      const std::vector<DetailLine>& lines, int waitMilliseconds) {
    const std::string folder = detailFolder(playerFolder);
    const std::string path = folder + name + std::string(kDetailExtension);
    // An append is not one step on every network file system: two computers appending at once
    // could mix or overwrite their lines. The player's lock makes the look at the last byte and
    // the append one step for every program sharing the folder.
    PlayerLock lock(disk, playerFolder, name, waitMilliseconds);
    if (lock.error() != 0) return lock.error();
    // Answers that a program could not write before it ended go first, in their order.
    const std::vector<FoundPendingAnswers> pending = findPendingAnswers(disk, playerFolder, name);
    std::string bytes;
    for (const FoundPendingAnswers& found : pending)
        for (const DetailLine& line : found.answers.lines) bytes += formatDetailLine(line);
    for (const DetailLine& line : lines) bytes += formatDetailLine(line);
    if (bytes.empty()) return 0;
    FileInfo info;
    const bool created = disk.stat(path, info) != 0;
    if (created) {
        // A new file. Should two programs sharing the folder both start it, the second header
        // is one more line that readers skip.
        if (const int err = makeFolders(disk, folder); err != 0 && err != EEXIST) return err;
        bytes = std::string(kDetailHeader) + "\n" + bytes;
    } else if (!endsWithLineBreak(disk, path, info.size)) {
        // An append cut short by a crash or a power cut left a torn last line: the new answer
        // starts a line of its own, so that the torn one is the only answer lost.
        bytes = "\n" + bytes;
    }
    // A lock taken over while this program was frozen is another program's now.
    if (const int err = lock.stillHeld()) return err;
    int fd = -1;
    if (const int err = disk.open(path, OpenMode::Append, fd)) return err;
    // One write takes the whole line; should the system take less, the rest follows at once.
    const int err = writeAll(disk, fd, bytes);
    const int closeErr = disk.close(fd);
    // A new file that did not take its first line goes, so that the next answer starts it again
    // with its header.
    if ((err != 0 || closeErr != 0) && created) disk.unlink(path);
    if (err == 0 && closeErr == 0)
        for (const FoundPendingAnswers& found : pending) disk.unlink(found.path);
    return err != 0 ? err : closeErr;
}

int appendDetailLine(Disk& disk, const std::string& playerFolder, const std::string& name,
                     const DetailLine& line, int waitMilliseconds) {
    return appendDetailLines(disk, playerFolder, name, {line}, waitMilliseconds);
}

}  // namespace calquino
