// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date texts: a history line's date (today's local date, without time, in the region's short
// date format), and the date and time of a detail line or a lock.

#include <ctime>
#include <string>
#include <string_view>

namespace calquino {

// The pattern used when the region gives none: two-digit day, month, four-digit year.
inline constexpr const char* kDefaultDatePattern = "%d/%m/%Y";

// The short date pattern (strftime form) for the time locale in effect: localeName is what
// setlocale reported (null when it failed), regionPattern the locale's short date pattern. The
// "C" locale (also as "C.UTF-8"), "POSIX", a failed setlocale and an empty pattern give
// kDefaultDatePattern.
std::string chooseDatePattern(const char* localeName, const char* regionPattern);

// Formats the date (year, month 1..12, day 1..31) by a strftime pattern.
std::string formatDate(const std::string& pattern, int year, int month, int day);

// A date (year, month 1..12, day 1..31) in the region's short date format. The region's pattern is
// read once, at the first call of either form (which also sets the time locale from the
// environment).
std::string shortDateText(int year, int month, int day);

// Today's local date in the region's short date format, read at every call.
std::string shortDateText();

// The local date and time now: the one reading of the computer's calendar clock.
std::tm localNow();

// A date and time as the detail lines and the locks write it: 2026-01-05T09:14:03.
std::string formatDateTime(int year, int month, int day, int hour, int minute, int second);

// The local date and time now, as formatDateTime writes it.
std::string localDateTimeText();

// The pattern shortDateText writes by, in strftime form: on Windows the short date picture of the
// user's region turned into that form by windowsDatePattern. Readers of the date texts (the class
// summary) take it as the first way to read them.
std::string regionDatePattern();

// A Windows short date picture in strftime form: "d" and "dd" the day, "M" and "MM" the month,
// "y" and "yy" a two-digit year, "yyy" and more the year, "ddd"/"dddd" and "MMM"/"MMMM" the names of
// the day and month, text between single quotes ("''" a quote) as it stands, "g"/"gg" (the era)
// left out, "%" written "%%".
std::string windowsDatePattern(std::string_view picture);

}  // namespace calquino
