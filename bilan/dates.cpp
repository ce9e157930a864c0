// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/dates.h"

#include <algorithm>
#include <chrono>

namespace calquino::bilan {

namespace {

// The longest text read as a date ("mercredi 30 septembre 2026" and then some).
constexpr std::size_t kLongest = 48;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter, or a byte of a character outside ASCII (é, 年).
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// The month a name stands for, in French or English, whole or cut short ("déc", "Dec",
// "décembre"); 0 for any other word.
int monthOfName(std::string_view word) {
    static constexpr struct {
        std::string_view name;
        int month;
    } kNames[] = {
        {"janvier", 1},   {"janv", 1},      {"jan", 1},       {"january", 1},   {"février", 2},
        {"févr", 2},      {"fév", 2},       {"fevrier", 2},   {"fevr", 2},      {"fev", 2},
        {"february", 2},  {"feb", 2},       {"mars", 3},      {"mar", 3},       {"march", 3},
        {"avril", 4},     {"avr", 4},       {"april", 4},     {"apr", 4},       {"mai", 5},
        {"may", 5},       {"juin", 6},      {"june", 6},      {"jun", 6},       {"juillet", 7},
        {"juil", 7},      {"july", 7},      {"jul", 7},       {"août", 8},      {"aout", 8},
        {"aoû", 8},       {"august", 8},    {"aug", 8},       {"septembre", 9}, {"sept", 9},
        {"sep", 9},       {"september", 9}, {"octobre", 10},  {"oct", 10},      {"october", 10},
        {"novembre", 11}, {"nov", 11},      {"november", 11}, {"décembre", 12}, {"déc", 12},
        {"decembre", 12}, {"dec", 12},      {"december", 12},
    };
    std::string lower(word);
    // Lowers ASCII letters only, so the UTF-8 bytes of an accented letter pass through unchanged
    // and still match the table.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The whole word has to match, so the order of the entries does not matter and "mardi" is not
    // taken for "mar".
    for (const auto& n : kNames)
        if (lower == n.name) return n.month;
    return 0;
}

std::optional<Date> realDay(int year, int month, int day) {
    // The ranges are checked before the casts to unsigned below; ok() then refuses days that the
    // month lacks, such as 31 April, or 29 February outside a leap year.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return std::nullopt;
    return Date{year, month, day};
}

// The pattern with %D and %F written out, and the E and O modifiers left out.
std::string expanded(const std::string& pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        // The character after % is consumed with it, so the second % of "%%d" does not start a
        // specifier of its own. A lone % at the end of the pattern was copied above as a plain
        // character.
        char c = pattern[++i];
        if ((c == 'E' || c == 'O') && i + 1 < pattern.size()) c = pattern[++i];
        if (c == 'D')
            out += "%m/%d/%y";
        else if (c == 'F')
            out += "%Y-%m-%d";
        else
            out += std::string("%") + c;
    }
    return out;
}

// Reads a number of minDigits..maxDigits digits at text[pos], after at most one blank when
// blankFirst (the padding of %e).
bool number(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
            bool blankFirst, int& value) {
    if (blankFirst && pos < text.size() && text[pos] == ' ') ++pos;
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && isDigit(text[pos]) && pos - start < maxDigits)
        value = value * 10 + (text[pos++] - '0');
    // A digit left after maxDigits makes the read fail instead of cutting the number short: "123"
    // read as one or two digits is refused, not taken as 12. pos may have moved on failure, so
    // callers give up on the text rather than try again from there.
    return pos - start >= minDigits && (pos == text.size() || !isDigit(text[pos]));
}

}  // namespace

int dayNumber(const Date& date) {
    const std::chrono::sys_days days = std::chrono::year_month_day{
        std::chrono::year{date.year}, std::chrono::month{static_cast<unsigned>(date.month)},
        std::chrono::day{static_cast<unsigned>(date.day)}};
    return static_cast<int>(days.time_since_epoch().count());
}

Date dateOfDay(int day) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
    return Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Day 0 gives 3, Thursday. The + 7 brings the negative remainders of days before 1970 back into
// range: day -1 gives (-1 + 7) % 7 = 6, then (6 + 3) % 7 = 2, Wednesday.
int weekDay(const Date& date) {
    // 1970-01-01 was a Thursday.
    return ((dayNumber(date) % 7 + 7) % 7 + 3) % 7;
}

DateReader::DateReader(std::string regionPattern) : pattern_(expanded(regionPattern)) {
    // npos is the largest size value, so min picks whichever of the two specifiers is present, and
    // an absent year never counts as first. The search runs on the expanded pattern, where %D and
    // %F already show their parts.
    const std::size_t day = std::min(pattern_.find("%d"), pattern_.find("%e"));
    const std::size_t month = pattern_.find("%m");
    // A pattern that lacks the day or the month keeps the default, day first.
    if (day != std::string::npos && month != std::string::npos) dayFirst_ = day < month;
    const std::size_t year = std::min(pattern_.find("%Y"), pattern_.find("%y"));
    yearFirst_ = year < day && year < month;
}

std::optional<Reading> DateReader::byRegion(std::string_view text) const {
    std::size_t pos = 0;
    // Values no specifier fills in stay impossible: year -1 is refused after the loop, and day or
    // month 0 by realDay.
    int day = 0, month = 0, year = -1;
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        if (pattern_[i] != '%' || i + 1 == pattern_.size()) {
            if (pos >= text.size() || text[pos] != pattern_[i]) return std::nullopt;
            ++pos;
            continue;
        }
        bool ok = false;
        switch (pattern_[++i]) {
        case 'd': ok = number(text, pos, 1, 2, false, day); break;
        case 'e': ok = number(text, pos, 1, 2, true, day); break;
        case 'm': ok = number(text, pos, 1, 2, false, month); break;
        case 'Y': ok = number(text, pos, 4, 4, false, year); break;
        case 'y':
            ok = number(text, pos, 2, 2, false, year);
            // Added even when the read failed, which does no harm since the check after the switch
            // then returns.
            year += 2000;
            break;
        case '%': ok = pos < text.size() && text[pos++] == '%'; break;
        case 'n':
        case 't':
            ok = pos < text.size() && (text[pos] == ' ' || text[pos] == '\t');
            ++pos;
            break;
        default: return std::nullopt;  // names of days and months: the numbers below read the rest
        }
        if (!ok) return std::nullopt;
    }
    // The pattern has to account for the whole text; anything left over is no match.
    if (pos != text.size() || year < 0) return std::nullopt;
    const std::optional<Date> date = realDay(year, month, day);
    if (!date) return std::nullopt;
    return Reading{*date, dayFirst_, !yearFirst_};
}

Readings DateReader::readings(std::string_view text) const {
    Readings out;
    // Drops a date already present, so 05/05/2026 keeps one reading and the region's flags win
    // over those found later. Readings does not check its bounds: its three places suffice because
    // the region gives at most one reading and the numbers at most two.
    const auto add = [&out](std::optional<Date> date, bool dayFirst, bool numericOrder = true) {
        if (!date) return;
        for (const Reading& r : out)
            if (r.date == *date) return;
        out.push_back({*date, dayFirst, numericOrder});
    };
    if (const std::optional<Reading> region = byRegion(text)) out.push_back(*region);

    // The numbers of the text and the name of a month, whatever stands around them (blanks,
    // ".", "/", "-", a day's name, "年").
    if (text.size() > kLongest) return out;
    struct Group {
        int value = 0;
        std::size_t digits = 0;
    };
    Group groups[3];
    int numbers = 0, month = 0, monthNames = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (isDigit(text[pos])) {
            const std::size_t start = pos;
            int value = 0;
            // A fourth number, or a run of more than four digits, ends the search by numbers; the
            // region's reading, if there is one, is still returned.
            if (numbers == 3 || !number(text, pos, 1, 4, false, value)) return out;
            groups[numbers++] = {value, pos - start};
        } else if (isLetter(text[pos])) {
            const std::size_t start = pos;
            while (pos < text.size() && isLetter(text[pos])) ++pos;
            // Other words, such as a day's name, are skipped. Names of months are counted, since
            // two of them leave the month undecided and the text is then refused below.
            if (const int m = monthOfName(text.substr(start, pos - start))) {
                month = m;
                ++monthNames;
            }
        } else {
            ++pos;
        }
    }
    if (monthNames == 1 && numbers == 2) {
        // 3 déc. 2026, 03-Dec-26, 2026 décembre 3
        const Group& d = groups[0].digits == 4 ? groups[1] : groups[0];
        // Four digits in the first group make it the year; otherwise the year is the second group,
        // so "03-Dec-26" gives day 3 and year 2026.
        const Group& y = groups[0].digits == 4 ? groups[0] : groups[1];
        if (d.digits <= 2 && (y.digits == 4 || y.digits == 2))
            add(realDay(y.digits == 4 ? y.value : 2000 + y.value, month, d.value), true, false);
        return out;
    }
    if (monthNames != 0 || numbers != 3) return out;

    const Group& a = groups[0];
    const Group& b = groups[1];
    const Group& c = groups[2];
    // The middle number is a day or a month in every order accepted below, never a year.
    if (b.digits > 2) return out;
    if (a.digits == 4 && c.digits <= 2) {
        // year first: always year, month, day (no region writes the day before the month then)
        add(realDay(a.value, b.value, c.value), false, false);
    } else if (a.digits <= 2 && (c.digits == 4 || c.digits == 2)) {
        const int year = c.digits == 4 ? c.value : 2000 + c.value;
        // 03/12/2026 gives 3 December, then 12 March. For 25/12/2026 the second try has month 25,
        // which realDay refuses, so one reading remains and can vote in chooseDates.
        add(realDay(year, b.value, a.value), true);
        add(realDay(year, a.value, b.value), false);
    }
    return out;
}

std::vector<std::optional<Date>> chooseDates(const std::vector<Readings>& readings,
                                             const std::vector<int>& daysWithAnswers,
                                             bool regionDayFirst) {
    // The texts that read one way only, with a day that could not be a month or the other way
    // round, show the order the pupil's computer writes.
    int dayFirstVotes = 0, monthFirstVotes = 0;
    // A date such as 05/05 also has a single reading, because equal dates are merged, but it says
    // nothing of the order; hence the test that day and month differ.
    for (const auto& r : readings)
        if (r.size() == 1 && r.front().numericOrder && r.front().date.day != r.front().date.month)
            ++(r.front().dayFirst ? dayFirstVotes : monthFirstVotes);

    std::vector<std::optional<Date>> out;
    out.reserve(readings.size());
    for (const auto& r : readings) {
        if (r.empty()) {
            // An unreadable text still takes its place in the result, so that each position
            // matches the one in readings.
            out.push_back(std::nullopt);
            continue;
        }
        const Reading* chosen = r.size() == 1 ? &r.front() : nullptr;
        if (!chosen) {
            // The days with answers decide only when exactly one reading falls on such a day; with
            // none or several the choice passes to the votes. The binary search relies on
            // daysWithAnswers being sorted.
            const Reading* played = nullptr;
            int days = 0;
            for (const Reading& reading : r)
                if (std::binary_search(daysWithAnswers.begin(), daysWithAnswers.end(),
                                       dayNumber(reading.date))) {
                    played = &reading;
                    ++days;
                }
            if (days == 1) chosen = played;
        }
        // A tie, no votes at all included, decides nothing. If the other texts are 25/12/2026 and
        // 14/01/2027, two votes to none make 03/12/2026 the 3rd of December.
        if (!chosen && dayFirstVotes != monthFirstVotes) {
            const bool dayFirst = dayFirstVotes > monthFirstVotes;
            for (const Reading& reading : r)
                if (reading.dayFirst == dayFirst) {
                    chosen = &reading;
                    break;
                }
        }
        // The region's reading comes first, in the region's order.
        for (const Reading& reading : r)
            if (!chosen && reading.dayFirst == regionDayFirst) chosen = &reading;
        // When no reading has the region's order either, the first one stands, so a text with at
        // least one reading always gets a date.
        out.push_back((chosen ? chosen : &r.front())->date);
    }
    return out;
}

}  // namespace calquino::bilan
