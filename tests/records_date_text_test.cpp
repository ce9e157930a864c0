// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The date text that starts every saved history line: the region's short date, and dd/MM/yyyy
// where the system has no region.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>

#include "records/date_text.h"

namespace calquino {
namespace {

TEST(DateText, FormatsADateByTheRegionsPattern) {
    // The same day written by the patterns of a few regions.
    EXPECT_EQ(formatDate("%d/%m/%Y", 2025, 12, 14), "14/12/2025");
    EXPECT_EQ(formatDate("%d.%m.%Y", 2025, 12, 14), "14.12.2025");
    EXPECT_EQ(formatDate("%m/%d/%Y", 2025, 12, 14), "12/14/2025");
    EXPECT_EQ(formatDate("%Y-%m-%d", 2025, 12, 14), "2025-12-14");
    EXPECT_EQ(formatDate("%d/%m/%Y", 2026, 1, 5), "05/01/2026");  // two-digit day and month
}

TEST(DateText, RegionWithoutShortDateGivesDayMonthYear) {
    // The C and POSIX locales (and a region that cannot be set) would give an American
    // two-digit-year date; the program writes dd/MM/yyyy instead.
    EXPECT_EQ(chooseDatePattern("C", "%m/%d/%y"), "%d/%m/%Y");
    EXPECT_EQ(chooseDatePattern("POSIX", "%m/%d/%y"), "%d/%m/%Y");
    EXPECT_EQ(chooseDatePattern("C.UTF-8", "%m/%d/%y"), "%d/%m/%Y");
    EXPECT_EQ(chooseDatePattern(nullptr, nullptr), "%d/%m/%Y");
    EXPECT_EQ(chooseDatePattern("de_DE.UTF-8", ""), "%d/%m/%Y");
    EXPECT_EQ(chooseDatePattern("fr_FR.UTF-8", "%d/%m/%Y"), "%d/%m/%Y");
    EXPECT_EQ(chooseDatePattern("de_DE.UTF-8", "%d.%m.%Y"), "%d.%m.%Y");
    EXPECT_EQ(chooseDatePattern("en_US.UTF-8", "%m/%d/%Y"), "%m/%d/%Y");
}

TEST(DateText, TheRegionsDateKeepsDayAndMonthApart) {
    // 14 December reads only one way: a pattern that swapped day and month would write 12/14.
    // Without a region the text is exactly dd/MM/yyyy; in a region it is what the C library
    // writes for the region's date (%x), taken here without the program's pattern code.
    const std::string text = shortDateText(2025, 12, 14);
#ifdef _WIN32
    // Windows writes the short date of the region set in its settings; the tests run in France.
    EXPECT_EQ(text, "14/12/2025");
    return;
#endif
    const std::string locale = std::setlocale(LC_TIME, nullptr);
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        EXPECT_EQ(text, "14/12/2025");
    } else {
        std::tm date{};
        date.tm_year = 2025 - 1900;
        date.tm_mon = 11;
        date.tm_mday = 14;
        char region[64];
        const std::size_t n = std::strftime(region, sizeof region, "%x", &date);
        EXPECT_EQ(text, std::string(region, n)) << locale;
    }
}

TEST(DateText, TodayIsWrittenWithoutTime) {
    // The real date text is of the day of the save, never with a time of day; without a region it
    // is exactly dd/MM/yyyy.
    const std::string text = shortDateText();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char twoDigitYear[8];
    std::snprintf(twoDigitYear, sizeof twoDigitYear, "%02d", local.tm_year % 100);
    EXPECT_NE(text.find(twoDigitYear), std::string::npos) << text;
    EXPECT_EQ(text.find(':'), std::string::npos) << text;
    const std::string locale = std::setlocale(LC_TIME, nullptr);
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        EXPECT_EQ(text, formatDate("%d/%m/%Y", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    }
}

}  // namespace
}  // namespace calquino
