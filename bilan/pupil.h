// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pupil as the class summary sees it: the player file read with the game's own reader and
// whole-number conversion (records/), its history split into dated results and notes, and the detail file
// of the pupil's answers. Nothing here writes.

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

// Days since 1970-01-01, the date of such a day, and the day of the week (0 Monday .. 6 Sunday).
int dayNumber(const Date& date);
Date dateOfDay(int dayNumber);
int weekDay(const Date& date);

// A history line of the form the game writes after a play period (formatResultLine), with a date
// that parseDate reads.
struct Result {
    Date date;
    std::int32_t level = 0;
    std::int32_t points = 0;
};

// The result a history line holds, if it is one (parseResultLine, then parseDate on its date).
std::optional<Result> parseResult(const std::string& line);

// The play periods of one day: those the history has a line for, and those seen only in the
// detail file (a period without a point writes no history line, but its answers are there).
struct SessionDay {
    int day = 0;           // day number
    int sessions = 0;      // play periods that day
    int withoutPoint = 0;  // ... of which no history line tells

    friend bool operator==(const SessionDay&, const SessionDay&) = default;
};

// A play period lasts 100 seconds: answers of one day belong to the same period while they come
// within that time of the period's first answer.
inline constexpr int kPeriodSeconds = 100;

// The days on which the pupil played, oldest first: on each day, the periods of the results of
// that date or, when more, the periods the answers of that day show.
std::vector<SessionDay> sessionDays(const std::vector<Result>& results,
                                    const std::vector<DetailLine>& details);

struct Pupil {
    std::string name;  // the file's name in the player folder
    // Why the file is not counted as a pupil (its level line does not read, it cannot be read, it
    // is an editor's backup), in French; empty for a pupil. Nothing else is set then.
    std::string notPupil;
    std::int32_t level = 0;
    std::vector<Result> results;     // in the file's line order
    std::vector<std::string> notes;  // every other history line but the title and empty lines

    // The detail file beside the player folder (read only when asked for): every answer line in
    // the file's order. No file, or a file without answers, leaves it empty; a file that cannot
    // be read leaves it empty with the reason in French in detailError.
    std::vector<DetailLine> details;
    bool hasDetailFile = false;
    std::string detailError;
    SumGrid sums;  // the recent answers to each sum, from details
    std::vector<SessionDay> sessions;

    bool isPupil() const { return notPupil.empty(); }
    int sessionCount() const;
    int sessionsWithoutPoint() const;
};

// Reads folder + name (folder ends with a separator), and with withDetails the pupil's detail
// file too; today (a day number) ends the 4 weeks of the grid of sums. Never throws for a file
// that cannot be read or holds anything unexpected: the reason is kept in the record.
Pupil readPupil(Disk& disk, const std::string& folder, const std::string& name, int today,
                bool withDetails = false);

}  // namespace bilan
}  // namespace calquino
