// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player file format, as pure functions on bytes: no file access here.
//
// A player file is lines of text ending with CR LF: the header line "*_*", the level line (the
// level in plain decimal), then the history lines, the first of which is normally the title line
// "Tes résultats :". Bytes are kept as they are (UTF-8, no byte order mark).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calquino {

inline constexpr std::string_view kHeaderLine = "*_*";
inline constexpr std::string_view kTitleLine = "Tes résultats :";

// The history line a play period's result adds: the date text, " -> Niveau ", the level played,
// " : ", the points, " points.", the numbers in plain decimal.
std::string formatResultLine(const std::string& dateText, std::int32_t level, std::int32_t points);

// The pieces of a history line of that form; the date text is left as it is written.
struct ResultLine {
    std::string dateText;
    std::int32_t level = 0;
    std::int32_t points = 0;
};

// Reads a result line: the date text runs up to the first " -> Niveau ", the level up to the next
// " : ", the points up to the final " points."; level and points are read with strToInt, so any
// text it converts is taken. Nothing when a piece is missing or a number does not convert.
std::optional<ResultLine> parseResultLine(const std::string& line);

// The bytes of a player file: header, level line and each history line, each ending with CR LF.
// The characters the reader takes for a line end or the end of the file (CR, LF, Ctrl-Z) are left
// out of the history lines, so that every line reads back as one line.
std::string formatPlayerFile(const std::string& levelLine, const std::vector<std::string>& history);

// Reads lines by the rules every player file is read with:
// - a line ends at CR LF, LF alone or CR alone, and the ending is not part of the line;
// - a line may be of any length, and a last line without an ending is read like the others;
// - the end counts as reached when no byte is left or the next byte is Ctrl-Z (character 26),
//   which also stops a line being read, so nothing after it is ever read;
// - reading at the end gives an empty line.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
    bool atEnd() const;
    std::string readLine();

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The lines of a player file as the reader takes them: line 1 and line 2 are always read (empty
// past the end), then every further line until the end.
struct PlayerFileLines {
    std::string header;
    std::string levelLine;
    std::vector<std::string> history;
};
PlayerFileLines readPlayerFile(std::string_view bytes);

}  // namespace calquino
