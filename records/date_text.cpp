// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/date_text.h"

#include <clocale>
#include <cstring>
#include <ctime>

#ifndef _WIN32
#include <langinfo.h>
#endif

namespace calquino {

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
    date.tm_hour = 12;
    date.tm_isdst = -1;
    std::tm normal = date;
    if (std::mktime(&normal) != static_cast<std::time_t>(-1)) {
        // week day and day of the year, for patterns that name them
        date.tm_wday = normal.tm_wday;
        date.tm_yday = normal.tm_yday;
    }
    char text[256];
    const std::size_t n = std::strftime(text, sizeof text, pattern.c_str(), &date);
    return std::string(text, n);
}

#ifndef _WIN32  // Windows reads its region's date format elsewhere (date_text_windows.cpp)

namespace {

std::tm today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string shortDateText(int year, int month, int day) {
    static const std::string pattern = [] {
        const char* name = std::setlocale(LC_TIME, "");
        return chooseDatePattern(name, name ? nl_langinfo(D_FMT) : nullptr);
    }();
    return formatDate(pattern, year, month, day);
}

std::string shortDateText() {
    const std::tm date = today();
    return shortDateText(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
}

#endif

}  // namespace calquino
