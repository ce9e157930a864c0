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

#include "bilan/dates.h"
#include "bilan/sums.h"
#include "records/details.h"

namespace calquino {

class Disk;

namespace bilan {

// A history line of the form the game writes after a play period (parseResultLine). Its date is
// missing when its text reads as no date: the result still counts, in the periods and the points.
struct Result {
    std::optional<Date> date;
    std::int32_t level = 0;
    std::int32_t points = 0;
};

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

// The play of one week, Monday to Sunday: its periods and the minutes they last.
struct WeekPlay {
    int monday = 0;  // day number
    int sessions = 0;
    int minutes = 0;  // kPeriodSeconds per period, rounded to the nearest minute

    friend bool operator==(const WeekPlay&, const WeekPlay&) = default;
};

// Every week from the first played one to today's, the weeks without play included (with 0), so
// that a gap shows as one.
std::vector<WeekPlay> weeklyPlay(const std::vector<SessionDay>& days, int today);

// The minutes that many periods last, rounded.
int minutesOf(int sessions);

struct Pupil {
    std::string name;  // the file's name in the player folder
    // Why the file is not counted as a pupil, in French: it does not begin with the player file's
    // first line "*_*", it is an editor's backup, or no plain file. Empty for a pupil. Nothing
    // else is set then.
    std::string notPupil;
    // A pupil whose file needs the teacher (it cannot be read, it is empty, its level line does
    // not read): why, and what the teacher can do, in French; empty otherwise. The rest holds what
    // the file still gives.
    std::string toCheck;
    std::string whatToDo;
    bool levelRead = false;  // level holds the file's level line
    std::int32_t level = 0;
    std::vector<Result> results;     // in the file's line order
    int undated = 0;                 // ... of which the date does not read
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
    // The play periods, those of a result whose date does not read included.
    int sessionCount() const;
    int sessionsWithoutPoint() const;
};

// What waits for a pupil in the pending files beside the player folder (records/pending.h):
// results and answers that a program could not save before it ended. They are the pupil's as
// much as those of the files.
struct Pending {
    bool hasLevel = false;
    std::int32_t level = 0;            // the level line the last pending save would write
    std::vector<std::string> history;  // history lines to add, in order
    std::vector<DetailLine> answers;   // answer lines to add, in order
};

// Whether a file of the player folder is one that Windows or macOS puts there for itself
// (desktop.ini, Thumbs.db, .DS_Store, "._" files...): no pupil, and shown nowhere.
bool systemFile(std::string_view name);

// Reads folder + name (folder ends with a separator), and with withDetails the pupil's detail
// file too (also read without it when the answers must tell day and month apart); today (a day
// number) ends the 4 weeks of the grid of sums; dates reads the results' dates. Never throws for
// a file that cannot be read or holds anything unexpected: the reason is kept in the record.
// pending, when given, is added to what the files hold.
Pupil readPupil(Disk& disk, const std::string& folder, const std::string& name, int today,
                const DateReader& dates, bool withDetails = false, const Pending* pending = nullptr);

}  // namespace bilan
}  // namespace calquino
