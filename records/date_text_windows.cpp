// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The date text on Windows: the region's short date format as the user set it in the Windows
// settings, applied by the system itself.
#include "records/date_text.h"

#include <ctime>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "records/disk_windows.h"

namespace calquino {

std::string shortDateText(int year, int month, int day) {
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    wchar_t text[128];
    if (year >= 1601 && year <= 30827 &&
        GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, 128, nullptr) > 0)
        return utf8Name(text);
    return formatDate(kDefaultDatePattern, year, month, day);
}

std::string regionDatePattern() {
    wchar_t picture[128];
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 128) > 0) {
        const std::string pattern = windowsDatePattern(utf8Name(picture));
        if (!pattern.empty()) return pattern;
    }
    return kDefaultDatePattern;
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

}  // namespace calquino
