#include "bilan/pupil.h"

#include <cerrno>
#include <chrono>

#include "game/errors.h"
#include "game/whole_number.h"
#include "records/disk.h"
#include "records/player_file.h"
#include "records/player_io.h"

namespace calquino::bilan {

namespace {

constexpr std::string_view kLevelPiece = " -> Niveau ";
constexpr std::string_view kPointsPiece = " : ";
constexpr std::string_view kEnd = " points.";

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
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return std::nullopt;
    return Date{year, month, day};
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
    if (!digits(text, pos, 2, second) || pos == text.size() || text[pos] != separator) return std::nullopt;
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

int weekDay(const Date& date) {
    // 1970-01-01 was a Thursday.
    return ((dayNumber(date) % 7 + 7) % 7 + 3) % 7;
}

std::optional<Result> parseResult(const std::string& line) {
    const std::size_t levelAt = line.find(kLevelPiece);
    if (levelAt == std::string::npos) return std::nullopt;
    const std::optional<Date> date = parseDate(std::string_view(line).substr(0, levelAt));
    if (!date) return std::nullopt;
    const std::size_t levelStart = levelAt + kLevelPiece.size();
    const std::size_t pointsAt = line.find(kPointsPiece, levelStart);
    if (pointsAt == std::string::npos) return std::nullopt;
    const std::size_t pointsStart = pointsAt + kPointsPiece.size();
    if (line.size() < pointsStart + kEnd.size() || line.compare(line.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        return std::nullopt;
    try {
        Result result;
        result.date = *date;
        result.level = strToInt(line.substr(levelStart, pointsAt - levelStart));
        result.points = strToInt(line.substr(pointsStart, line.size() - kEnd.size() - pointsStart));
        return result;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

namespace {

void readDetails(Disk& disk, const std::string& folder, Pupil& pupil) {
    const std::string path = detailPath(folder, pupil.name);
    FileInfo info;
    if (const int err = disk.stat(path, info)) {
        if (err != ENOENT && err != ENOTDIR) pupil.detailError = ioErrorText(err);
        return;  // otherwise: no detail file yet
    }
    try {
        pupil.details = readDetailLines(readWholeFile(disk, path));
        pupil.sums = sumGrid(pupil.details);
    } catch (const Error& e) {
        pupil.detailError = e.message();
    }
}

}  // namespace

Pupil readPupil(Disk& disk, const std::string& folder, const std::string& name, bool withDetails) {
    Pupil pupil;
    pupil.name = name;
    if (withDetails) readDetails(disk, folder, pupil);
    PlayerFileLines lines;
    try {
        lines = readPlayerFile(readWholeFile(disk, folder + name));
    } catch (const Error& e) {
        pupil.fileError = e.message();
        return pupil;
    }
    try {
        pupil.level = strToInt(lines.levelLine);
    } catch (const ConversionError& e) {
        pupil.levelError = e.message();
    }
    for (auto& line : lines.history) {
        if (std::optional<Result> result = parseResult(line))
            pupil.results.push_back(*result);
        else if (!line.empty() && line != kTitleLine)
            pupil.notes.push_back(std::move(line));
    }
    return pupil;
}

}  // namespace calquino::bilan
