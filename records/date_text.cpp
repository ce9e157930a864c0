// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/date_text.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace calquino {

// The null tests stand before the calls and the dereference that would read through the pointer,
// so either argument may be null.
std::string chooseDatePattern(const char* localeName, const char* regionPattern) {
    // "C.UTF-8" and its spellings are the C locale with another character set.
    if (localeName == nullptr || std::strcmp(localeName, "C") == 0 ||
        std::strncmp(localeName, "C.", 2) == 0 || std::strcmp(localeName, "POSIX") == 0 ||
        regionPattern == nullptr || *regionPattern == '\0')
        return kDefaultDatePattern;
    return regionPattern;
}

std::string formatDate(const std::string& pattern, int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    // Noon keeps the time clear of daylight-saving changes around midnight, and -1 below lets
    // mktime work out whether summer time applies.
    date.tm_hour = 12;
    date.tm_isdst = -1;
    // mktime normalises what it is given (31 April becomes 1 May), so it works on a copy and the
    // caller's day, month and year are printed unchanged.
    std::tm normal = date;
    if (std::mktime(&normal) != static_cast<std::time_t>(-1)) {
        // week day and day of the year, for patterns that name them
        date.tm_wday = normal.tm_wday;
        date.tm_yday = normal.tm_yday;
    }
    char text[256];
    // A result that does not fit in the buffer gives n = 0 and so an empty string; the buffer's
    // contents are then unspecified, hence the explicit length.
    const std::size_t n = std::strftime(text, sizeof text, pattern.c_str(), &date);
    return std::string(text, n);
}

std::string windowsDatePattern(std::string_view picture) {
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // Letters are read in runs, since their number picks the form: "dd/MM/yyyy" gives "%d",
        // "/", "%m", "/", "%Y".
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        // Tested before the opening quote, which would otherwise take the pair for an empty quoted
        // text and drop it.
        if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';  // two quotes: one quote
            i += 2;
            continue;
        }
        if (c == '\'') {
            // quoted text up to the next single quote; '' inside stands for one quote
            std::size_t j = i + 1;
            for (; j < picture.size(); ++j) {
                if (picture[j] != '\'') {
                    out += picture[j] == '%' ? std::string("%%") : std::string(1, picture[j]);
                } else if (j + 1 < picture.size() && picture[j + 1] == '\'') {
                    out += '\'';
                    ++j;
                } else {
                    break;
                }
            }
            // Steps past the closing quote; with none, j is the picture's size and the outer loop
            // ends.
            i = j + 1;
            continue;
        }
        if (c == 'd')
            out += run <= 2 ? "%d" : run == 3 ? "%a" : "%A";
        else if (c == 'M')
            out += run <= 2 ? "%m" : run == 3 ? "%b" : "%B";
        else if (c == 'y')
            out += run <= 2 ? "%y" : "%Y";
        else if (c == 'g')
            ;  // the era: none in the regions the game is played in
        else if (c == '%')
            for (std::size_t k = 0; k < run; ++k) out += "%%";
        else
            out.append(run, c);
        i += run;
    }
    return out;
}

std::string shortDateText() {
    // One reading supplies all three fields, so midnight cannot fall between them.
    const std::tm date = localNow();
    return shortDateText(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
}

std::string formatDateTime(int year, int month, int day, int hour, int minute, int second) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return text;
}

std::string localDateTimeText() {
    const std::tm local = localNow();
    return formatDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
}

}  // namespace calquino
