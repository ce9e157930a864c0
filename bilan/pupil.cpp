// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/pupil.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>

#include "bilan/text.h"
#include "records/disk.h"
#include "records/errors.h"
#include "records/player_file.h"
#include "records/whole_number.h"

namespace calquino::bilan {

namespace {

// A level line longer than this is cut in the reason a file is not a pupil.
constexpr std::size_t kShownLevelLine = 40;

// Reads 1..maxDigits decimal digits at text[pos]; false when there are none or more.
bool digits(std::string_view text, std::size_t& pos, std::size_t maxDigits, int& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        if (pos - start > maxDigits) return false;
    }
    return pos > start;
}

std::optional<Date> realDay(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return std::nullopt;
    return Date{year, month, day};
}

// Every byte of a file; 0 or the errno of the call that failed.
int readFile(Disk& disk, const std::string& path, std::string& bytes) {
    int fd = -1;
    if (const int err = disk.open(path, OpenMode::Read, fd)) return err;
    char buffer[65536];
    for (;;) {
        std::size_t got = 0;
        if (const int err = disk.read(fd, buffer, sizeof buffer, got)) {
            disk.close(fd);
            return err;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return disk.close(fd);
}

// The first characters of a text, cut on a character boundary, with "…" when cut.
std::string shortened(const std::string& text) {
    const std::string valid = validUtf8(text);
    if (valid.size() <= kShownLevelLine) return valid;
    std::size_t end = kShownLevelLine;
    while (end > 0 && (static_cast<unsigned char>(valid[end]) & 0xC0) == 0x80) --end;
    return valid.substr(0, end) + "…";
}

// Seconds since midnight of a detail line's yyyy-mm-ddThh:mm:ss.
int secondOfDay(const std::string& dateTime) {
    const auto two = [&](std::size_t at) { return (dateTime[at] - '0') * 10 + (dateTime[at + 1] - '0'); };
    return dateTime.size() >= 19 ? two(11) * 3600 + two(14) * 60 + two(17) : 0;
}

void readDetails(Disk& disk, const std::string& folder, int today, Pupil& pupil) {
    const std::string path = detailPath(folder, pupil.name);
    FileInfo info;
    if (const int err = disk.stat(path, info)) {
        if (err != ENOENT && err != ENOTDIR) pupil.detailError = frenchIoError(err);
        return;  // otherwise: no detail file
    }
    pupil.hasDetailFile = true;
    std::string bytes;
    if (const int err = info.folder ? EISDIR : readFile(disk, path, bytes)) {
        pupil.detailError = frenchIoError(err);
        return;
    }
    pupil.details = readDetailLines(bytes);
    pupil.sums = sumGrid(pupil.details, today);
}

}  // namespace

std::optional<Date> parseDate(std::string_view text) {
    std::size_t pos = 0;
    int first = 0, second = 0, third = 0;
    if (!digits(text, pos, 4, first) || pos == text.size()) return std::nullopt;
    const bool yearFirst = pos == 4;
    const char separator = text[pos];
    if (yearFirst ? separator != '-' : (separator != '/' && separator != '.' && separator != '-'))
        return std::nullopt;
    if (!yearFirst && pos > 2) return std::nullopt;
    ++pos;
    std::size_t start = pos;
    if (!digits(text, pos, 2, second) || pos == text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    start = pos;
    if (!digits(text, pos, yearFirst ? 2 : 4, third) || pos != text.size()) return std::nullopt;
    if (!yearFirst && pos - start != 4) return std::nullopt;
    return yearFirst ? realDay(first, second, third) : realDay(third, second, first);
}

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

int weekDay(const Date& date) {
    // 1970-01-01 was a Thursday.
    return ((dayNumber(date) % 7 + 7) % 7 + 3) % 7;
}

std::optional<Result> parseResult(const std::string& line) {
    const std::optional<ResultLine> read = parseResultLine(line);
    if (!read) return std::nullopt;
    const std::optional<Date> date = parseDate(read->dateText);
    if (!date) return std::nullopt;
    return Result{*date, read->level, read->points};
}

std::vector<SessionDay> sessionDays(const std::vector<Result>& results,
                                    const std::vector<DetailLine>& details) {
    std::map<int, std::pair<int, int>> days;  // day: results, periods seen in the answers
    for (const Result& r : results) ++days[dayNumber(r.date)].first;
    int periodDay = 0, periodStart = 0;
    bool inPeriod = false;
    for (const DetailLine& line : details) {
        const std::optional<int> day = detailDay(line.date);
        if (!day) continue;
        const int second = secondOfDay(line.date);
        if (!inPeriod || *day != periodDay || second < periodStart ||
            second - periodStart > kPeriodSeconds) {
            ++days[*day].second;
            periodDay = *day;
            periodStart = second;
            inPeriod = true;
        }
    }
    std::vector<SessionDay> out;
    out.reserve(days.size());
    for (const auto& [day, counts] : days)
        out.push_back(
            {day, std::max(counts.first, counts.second), std::max(0, counts.second - counts.first)});
    return out;
}

int Pupil::sessionCount() const {
    int n = 0;
    for (const SessionDay& d : sessions) n += d.sessions;
    return n;
}

int Pupil::sessionsWithoutPoint() const {
    int n = 0;
    for (const SessionDay& d : sessions) n += d.withoutPoint;
    return n;
}

Pupil readPupil(Disk& disk, const std::string& folder, const std::string& name, int today,
                bool withDetails) {
    Pupil pupil;
    pupil.name = name;
    if (!name.empty() && name.back() == '~') {
        pupil.notPupil = "copie de sauvegarde d'un éditeur de texte";
        return pupil;
    }
    std::string bytes;
    if (const int err = readFile(disk, folder + name, bytes)) {
        pupil.notPupil = "illisible" + std::string(kNbsp) + ": " + frenchIoError(err);
        return pupil;
    }
    PlayerFileLines lines = readPlayerFile(bytes);
    try {
        pupil.level = strToInt(lines.levelLine);
    } catch (const ConversionError&) {
        pupil.notPupil =
            "niveau illisible" + std::string(kNbsp) + ": " +
            (lines.levelLine.empty() ? std::string("la deuxième ligne est vide")
                                     : "«" + std::string(kNbsp) + shortened(lines.levelLine) +
                                           std::string(kNbsp) + "» n'est pas un nombre entier");
        return pupil;
    }
    for (auto& line : lines.history) {
        if (std::optional<Result> result = parseResult(line))
            pupil.results.push_back(*result);
        else if (!line.empty() && line != kTitleLine)
            pupil.notes.push_back(std::move(line));
    }
    if (withDetails) readDetails(disk, folder, today, pupil);
    pupil.sessions = sessionDays(pupil.results, pupil.details);
    return pupil;
}

}  // namespace calquino::bilan
