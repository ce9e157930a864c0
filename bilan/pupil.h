#pragma once
// One pupil as the class summary sees it: the player file read with the game's own reader and
// whole-number conversion, its history split into dated results and notes. Nothing here writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bilan/sums.h"
#include "records/details.h"

namespace calquino {

class Disk;

namespace bilan {

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// A date in one of the forms the game's date text takes: day, month and four-digit year with
// "/", "." or "-" between (the same separator twice; day and month of one or two digits), or
// year-month-day with "-". Only real calendar days are dates.
std::optional<Date> parseDate(std::string_view text);

// Days since 1970-01-01, and the day of the week (0 Monday .. 6 Sunday).
int dayNumber(const Date& date);
int weekDay(const Date& date);

// A history line of the form the game writes after a play period:
// date, " -> Niveau ", level, " : ", points, " points.".
struct Result {
    Date date;
    std::int32_t level = 0;
    std::int32_t points = 0;
};

// The result a history line holds, if it is one. Level and points are read with the game's
// whole-number conversion.
std::optional<Result> parseResult(const std::string& line);

struct Pupil {
    std::string name;               // the file's name in the player folder
    std::string fileError;          // the file could not be read: the I/O error; nothing else is set
    std::optional<std::int32_t> level;
    std::string levelError;         // the level line is not a whole number: the conversion error
    std::vector<Result> results;    // in the file's line order
    std::vector<std::string> notes; // every other history line but the title and empty lines

    // The detail file beside the player folder (read only when asked for): every answer line in
    // the file's order. No file, or a file without answers, leaves it empty; a file that cannot
    // be read leaves it empty with the I/O error in detailError.
    std::vector<DetailLine> details;
    std::string detailError;
    SumGrid sums;  // the last answers to each sum, from details

    bool hasLevel(int from, int to) const { return level && *level >= from && *level <= to; }
};

// Reads folder + name (folder ends with a separator), and with withDetails the pupil's detail
// file too. Never throws for a file that cannot be read or holds anything unexpected: the error
// is kept in the record.
Pupil readPupil(Disk& disk, const std::string& folder, const std::string& name, bool withDetails = false);

}  // namespace bilan
}  // namespace calquino
