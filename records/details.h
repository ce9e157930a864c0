// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The detail file of a pupil: one line for every judged answer, kept beside the player folder as
// Eleves/Details/<name>.tsv, so that the chooser, which lists Eleves/KEMU1/, never sees it and the
// player files stay as they are.
//
// UTF-8 text, one tab-separated line per answer, each ending with LF. A new file starts with the
// header line
//     date	niveau	a	b	reponse	juste	regards	secondes
// and every further line holds: the local date and time to the second (2026-01-05T09:14:03), the
// level, the two terms a and b, the answer as typed, 1 for a right answer or 0 for a wrong one, the
// peeks at the moment of judging, and the time from the problem being shown to the answer being
// judged in seconds with one decimal after a point (4.7).
//
// Lines are appended one whole line per write, under the player's lock, so a program stopped in
// the middle of a write leaves at most a torn last line. The reader skips a last line that has no LF, every header line
// and every line that is not a whole answer line; it never fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calquino {

class Disk;

inline constexpr std::string_view kDetailHeader = "date\tniveau\ta\tb\treponse\tjuste\tregards\tsecondes";
inline constexpr std::string_view kDetailFolderName = "Details";
inline constexpr std::string_view kDetailExtension = ".tsv";

struct DetailLine {
    std::string date;  // yyyy-mm-ddThh:mm:ss, local time
    std::int32_t niveau = 0;
    std::int32_t a = 0;   // 0..5
    std::int32_t b = 0;   // 0..5
    std::string reponse;  // the answer as typed; never holds a tab, CR or LF
    bool juste = false;
    std::int32_t regards = 0;   // 0 or more
    std::int64_t dixiemes = 0;  // tenths of a second, 0 or more

    friend bool operator==(const DetailLine&, const DetailLine&) = default;
};

// The line of an answer, LF included. Tabs, CRs and LFs of the answer are written as blanks, so a
// line always has its eight fields.
std::string formatDetailLine(const DetailLine& line);

// The answer line that text (without its LF) holds, if it holds one: exactly eight fields, a date
// of the form yyyy-mm-ddThh:mm:ss, plain decimal numbers (a minus sign only for the level), terms
// from 0 to 5, juste 0 or 1, and seconds with exactly one decimal.
std::optional<DetailLine> parseDetailLine(std::string_view text);

// Every answer line of a detail file, in the file's order; lines ending in CR LF are read too.
std::vector<DetailLine> readDetailLines(std::string_view bytes);

// The folder of the detail files for a player folder (which ends with a separator): the folder
// "Details" beside it, "Eleves/Details/" for "Eleves/KEMU1/".
std::string detailFolder(const std::string& playerFolder);

// The detail file of a player.
std::string detailPath(const std::string& playerFolder, const std::string& name);

// Appends the line to the detail file of the player name (a plain file name) of the player folder:
// the detail folder is created when missing, and a new file starts with the header line. The
// player's lock (records/lock.h) is held around the append, so that programs sharing the folder
// over the network never mix their lines; the lines of the pupil's pending answers
// (records/pending.h) go in first, and their files are removed. Returns 0, or the errno of the
// call that failed (EBUSY when another program held the lock for the whole wait, ENOLCK when it
// was taken over meanwhile); nothing is thrown.
int appendDetailLines(Disk& disk, const std::string& playerFolder, const std::string& name,
                      const std::vector<DetailLine>& lines, int waitMilliseconds);
int appendDetailLine(Disk& disk, const std::string& playerFolder, const std::string& name,
                     const DetailLine& line, int waitMilliseconds = 2000);

}  // namespace calquino
