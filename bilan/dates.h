// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dates of the class summary: a calendar day, and the reading of the date text that starts a
// result line. The game writes that text in the short date format of the computer's region
// (records/date_text.h), so one class folder may hold 03/12/2026, 03/12/26, 03. 12. 26,
// 12/03/2026 or 2026-12-03 for the same day, depending on where each result was saved.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calquino::bilan {

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Days since 1970-01-01, the date of such a day, and the day of the week (0 Monday .. 6 Sunday).
int dayNumber(const Date& date);
Date dateOfDay(int dayNumber);
int weekDay(const Date& date);

// One way to read a date text.
struct Reading {
    Date date;
    bool dayFirst = true;  // the day stands before the month in the text
    // Day and month are both numbers and the year comes last: the reading shows in which order
    // the computer writes day and month.
    bool numericOrder = true;

    friend bool operator==(const Reading&, const Reading&) = default;
};

// The readings of one text, at most three (the region's, then day first, then month first), kept
// without an allocation: a class's files hold hundreds of thousands of dates.
class Readings {
public:
    void push_back(const Reading& reading) { items_[count_++] = reading; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Reading& front() const { return items_[0]; }
    const Reading* begin() const { return items_.data(); }
    const Reading* end() const { return items_.data() + count_; }

private:
    std::array<Reading, 3> items_{};
    std::size_t count_ = 0;
};

// Reads the date text of a result line: by the short date pattern of the computer's region first
// (strftime form, as regionDatePattern gives it: %d %e %m %y %Y %D %F and plain characters), then
// as three numbers with anything else around them: year, month and day when the first has four
// digits; else day and month in either order their values allow, then the year in four digits or
// two (20yy). A month written as a name (French or English, whole or cut short: "3 déc. 2026",
// "03-Dec-26") stands with the day and the year as the two numbers. Only real calendar days are
// dates.
class DateReader {
public:
    explicit DateReader(std::string regionPattern = "%d/%m/%Y");

    // Every date the text can stand for, each once, the region's reading first; empty when the
    // text is no date.
    Readings readings(std::string_view text) const;
    // Whether the region writes the day before the month.
    bool regionDayFirst() const { return dayFirst_; }

private:
    std::optional<Reading> byRegion(std::string_view text) const;

    std::string pattern_;
    bool dayFirst_ = true;
    bool yearFirst_ = false;
};

// Chooses one date for each text read by readings, where day and month stay ambiguous
// (03/12/2026): the one of the two days on which the pupil's detail file holds answers (the game
// writes the answers and the result on the same day); else the order of day and month that the
// pupil's texts read in only one way show most (those with numericOrder); else the region's reading; else the region's
// order of day and month. daysWithAnswers holds day numbers, sorted. Nothing for a text without a
// reading.
std::vector<std::optional<Date>> chooseDates(const std::vector<Readings>& readings,
                                             const std::vector<int>& daysWithAnswers,
                                             bool regionDayFirst);

}  // namespace calquino::bilan
