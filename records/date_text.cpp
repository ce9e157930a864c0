#include "records/date_text.h"

#include <clocale>
#include <cstring>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#endif

namespace calquino {

std::string chooseDatePattern(const char* localeName, const char* regionPattern) {
    // "C.UTF-8" and its spellings are the C locale with another character set.
    if (localeName == nullptr || std::strcmp(localeName, "C") == 0 || std::strncmp(localeName, "C.", 2) == 0 ||
        std::strcmp(localeName, "POSIX") == 0 || regionPattern == nullptr || *regionPattern == '\0')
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

namespace {

std::tm today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

#ifdef _WIN32
std::string regionDateText(const std::tm& date) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date.tm_year + 1900);
    st.wMonth = static_cast<WORD>(date.tm_mon + 1);
    st.wDay = static_cast<WORD>(date.tm_mday);
    wchar_t wide[128];
    const int n = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, wide, 128, nullptr);
    if (n <= 0) return formatDate(kDefaultDatePattern, st.wYear, st.wMonth, st.wDay);
    char utf8[512];
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
    return m > 1 ? std::string(utf8, static_cast<std::size_t>(m - 1)) : std::string();
}
#endif

}  // namespace

std::string shortDateText() {
    const std::tm date = today();
#ifdef _WIN32
    return regionDateText(date);
#else
    static const std::string pattern = [] {
        const char* name = std::setlocale(LC_TIME, "");
        return chooseDatePattern(name, name ? nl_langinfo(D_FMT) : nullptr);
    }();
    return formatDate(pattern, date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
#endif
}

}  // namespace calquino
