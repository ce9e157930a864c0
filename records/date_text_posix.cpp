// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The date text on Linux and the other POSIX systems: the short date format of the time locale
// the environment sets.
#include "records/date_text.h"

#include <clocale>
#include <ctime>

#include <langinfo.h>

namespace calquino {

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string regionDatePattern() {
    static const std::string pattern = [] {
        const char* name = std::setlocale(LC_TIME, "");
        return chooseDatePattern(name, name ? nl_langinfo(D_FMT) : nullptr);
    }();
    return pattern;
}

std::string shortDateText(int year, int month, int day) {
    return formatDate(regionDatePattern(), year, month, day);
}

}  // namespace calquino
