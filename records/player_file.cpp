// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/player_file.h"

#include "records/errors.h"
#include "records/whole_number.h"

namespace calquino {

namespace {
// Turns result lines and whole player files into bytes and back, without touching the disk.
// formatPlayerFile and readPlayerFile mirror each other: the first leaves out of the history the
// very characters at which LineReader stops, so the number of lines survives the round trip.
// LineReader holds a view and a position that only moves forward, so the bytes must outlive it.
constexpr char kCtrlZ = 26;

constexpr std::string_view kLevelPiece = " -> Niveau ";
constexpr std::string_view kPointsPiece = " : ";
constexpr std::string_view kEnd = " points.";
}  // namespace

std::string formatResultLine(const std::string& dateText, std::int32_t level, std::int32_t points) {
    std::string line = dateText;
    line.append(kLevelPiece).append(intToStr(level));
    line.append(kPointsPiece).append(intToStr(points)).append(kEnd);
    return line;
}

std::optional<ResultLine> parseResultLine(const std::string& line) {
    const std::size_t levelAt = line.find(kLevelPiece);
    if (levelAt == std::string::npos) return std::nullopt;
    const std::size_t levelStart = levelAt + kLevelPiece.size();
    const std::size_t pointsAt = line.find(kPointsPiece, levelStart);
    if (pointsAt == std::string::npos) return std::nullopt;
    const std::size_t pointsStart = pointsAt + kPointsPiece.size();
    // The size test keeps the ending from overlapping the piece before it: in "x -> Niveau 3 :
    // points." both would claim the same space, and the length of the points would come out
    // negative.
    if (line.size() < pointsStart + kEnd.size() ||
        line.compare(line.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        return std::nullopt;
    try {
        ResultLine result;
        result.dateText = line.substr(0, levelAt);
        result.level = strToInt(line.substr(levelStart, pointsAt - levelStart));
        // For "Lundi -> Niveau 3 : 250 points." the points start at 20, and 31 characters less 8
        // for the ending less 20 leaves the 3 of "250".
        result.points = strToInt(line.substr(pointsStart, line.size() - kEnd.size() - pointsStart));
        return result;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::string formatPlayerFile(const std::string& levelLine, const std::vector<std::string>& history) {
    std::string out;
    // The 4 covers the line ends of the first two lines: level "3" without history takes 3 + 1 + 4
    // = 8 bytes. Characters dropped below can only make the result shorter.
    std::size_t size = kHeaderLine.size() + levelLine.size() + 4;
    for (const auto& line : history) size += line.size() + 2;
    out.reserve(size);
    out.append(kHeaderLine).append("\r\n");
    // The level line is not filtered like the history, so the caller must pass it without line
    // breaks.
    out.append(levelLine).append("\r\n");
    for (const auto& line : history) {
        // A line break or a Ctrl-Z inside a line (typed or pasted into the history box) would
        // read back as more lines, or as the end of the file, hiding every line after it.
        for (char c : line)
            if (c != '\r' && c != '\n' && c != kCtrlZ) out.push_back(c);
        out.append("\r\n");
    }
    return out;
}

bool LineReader::atEnd() const {
    return pos_ >= bytes_.size() || bytes_[pos_] == kCtrlZ;
}

std::string LineReader::readLine() {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n' && bytes_[pos_] != kCtrlZ)
        ++pos_;
    std::string line(bytes_.substr(start, pos_ - start));
    if (pos_ < bytes_.size()) {
        if (bytes_[pos_] == '\r') {
            ++pos_;
            // CR LF is taken as one ending; otherwise an empty line would follow each line of a
            // normal file.
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        } else if (bytes_[pos_] == '\n') {
            ++pos_;
        }
        // Ctrl-Z stays where it is: the end has been reached for good.
    }
    return line;
}

// The header is returned as found, not compared with kHeaderLine. A final line end adds no empty
// history line.
PlayerFileLines readPlayerFile(std::string_view bytes) {
    LineReader reader(bytes);
    PlayerFileLines lines;
    lines.header = reader.readLine();
    lines.levelLine = reader.readLine();
    while (!reader.atEnd()) lines.history.push_back(reader.readLine());
    return lines;
}

}  // namespace calquino
