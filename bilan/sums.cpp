// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/sums.h"

#include <algorithm>
#include <chrono>

#include "game/tables.h"

namespace calquino::bilan {

// Old answers alone are not enough: a sum asked many times but fewer than kFewestAnswers times
// recently is TooFew, not Never.
SumState cellState(const SumCell& cell) {
    if (cell.ever == 0) return SumState::Never;
    const int n = cell.recent();
    if (n < kFewestAnswers) return SumState::TooFew;
    // Strictly more than half is needed: of 6 answers, 3 are not enough and 4 are. This test and
    // the next cannot both hold.
    if (cell.sansRegard * 2 > n) return SumState::Knows;
    if (cell.faux * 2 > n) return SumState::NotYet;
    return SumState::Counts;
}

std::optional<int> detailDay(std::string_view dateTime) {
    const auto number = [&](std::size_t at, std::size_t length, int& value) {
        value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (i >= dateTime.size() || dateTime[i] < '0' || dateTime[i] > '9') return false;
            value = value * 10 + (dateTime[i] - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0;
    // The length is tested first, so positions 4 and 7 exist when they are read. Whatever follows
    // the tenth character is ignored.
    if (dateTime.size() < 10 || dateTime[4] != '-' || dateTime[7] != '-' || !number(0, 4, year) ||
        !number(5, 2, month) || !number(8, 2, day))
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // Digits alone can still form no real day, such as month 13 or 30 February.
    if (!ymd.ok()) return std::nullopt;
    // Days since 1 January 1970, which is day 0.
    return static_cast<int>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

// Lines must come oldest first, or the ring would not hold the latest answers. Cells count at most
// kRecentAnswers answers to a sum, while grid.recent counts every answer within the days kept.
SumGrid sumGrid(const std::vector<DetailLine>& lines, int today) {
    // The last kRecentAnswers answers to each sum, as a ring: the day and the outcome.
    enum Outcome : char { kSans, kPeu, kTrois, kFaux };
    struct Last {
        std::array<int, kRecentAnswers> day{};
        std::array<Outcome, kRecentAnswers> outcome{};
        int count = 0;  // answers ever
    };
    std::array<Last, kPairCount> last{};
    // Today is one of the days kept, hence the - 1: 28 days ending on day 100 begin on day 73.
    const int firstDay = today - (kRecentDays - 1);
    SumGrid grid;
    DetailDays detailDay;
    for (const DetailLine& line : lines) {
        Last& l = last[static_cast<std::size_t>(sumIndex(line.a, line.b))];
        // Once the ring is full, the next answer overwrites the oldest: with 3 places, the fourth
        // answer has count 3 and goes to slot 0.
        const std::size_t slot = static_cast<std::size_t>(l.count % kRecentAnswers);
        // An unreadable date becomes day 0, far before the window: the answer counts in ever and
        // takes a place in the ring, but is not recent.
        l.day[slot] = detailDay(line.date).value_or(0);
        // A wrong answer is kFaux however many regards it had; they only grade the right ones.
        l.outcome[slot] = !line.juste                          ? kFaux
                          : line.regards == 0                  ? kSans
                          : line.regards >= kPeeksWithoutPoint ? kTrois
                                                               : kPeu;
        ++l.count;
        // Counted now, because a later answer may overwrite this slot.
        if (l.day[slot] >= firstDay)
            ++(l.outcome[slot] == kSans    ? grid.recent.sansRegard
               : l.outcome[slot] == kPeu   ? grid.recent.peuRegards
               : l.outcome[slot] == kTrois ? grid.recent.troisRegards
                                           : grid.recent.faux);
    }
    for (std::size_t i = 0; i < last.size(); ++i) {
        SumCell& cell = grid.cells[i];
        cell.ever = last[i].count;
        // Until the ring is full, only the first count slots hold answers; the others would read
        // as kSans.
        const int kept = std::min(last[i].count, kRecentAnswers);
        for (int k = 0; k < kept; ++k) {
            if (last[i].day[static_cast<std::size_t>(k)] < firstDay) continue;
            const Outcome outcome = last[i].outcome[static_cast<std::size_t>(k)];
            ++(outcome == kSans    ? cell.sansRegard
               : outcome == kPeu   ? cell.peuRegards
               : outcome == kTrois ? cell.troisRegards
                                   : cell.faux);
        }
    }
    return grid;
}

namespace {
std::array<bool, kPairCount> everAsked() {
    std::array<bool, kPairCount> asked{};
    for (std::int32_t level = 1; level <= kMaxLevel; ++level) {
        const std::array<bool, kPairCount> band = levelBand(level);
        for (std::size_t i = 0; i < kPairCount; ++i) asked[i] = asked[i] || band[i];
    }
    return asked;
}
}  // namespace

bool askedByGame(int index) {
    static const std::array<bool, kPairCount> asked = everAsked();
    // The range is tested before the array is read. The table is built once, at the first call.
    return index >= 0 && index < kPairCount && asked[static_cast<std::size_t>(index)];
}

int sumsAsked() {
    int n = 0;
    for (int i = 0; i < kPairCount; ++i) n += askedByGame(i);
    return n;
}

int sumsKnown(const SumGrid& grid) {
    int n = 0;
    for (const SumCell& cell : grid.cells) n += cellState(cell) == SumState::Knows;
    return n;
}

std::array<bool, kPairCount> levelBand(std::int32_t level) {
    std::array<bool, kPairCount> band{};
    // A level below 1 has no band; one above kMaxLevel takes the last row.
    if (level < 1) return band;
    const LevelRow& row = kLevels[static_cast<std::size_t>(std::min(level, kMaxLevel) - 1)];
    // maxi is excluded. Setting a flag twice is harmless, so pairs with the same sumIndex count
    // once.
    for (std::int32_t index = row.mini; index < row.maxi; ++index) {
        const Pair& pair = paires[static_cast<std::size_t>(index)];
        band[static_cast<std::size_t>(sumIndex(pair.a, pair.b))] = true;
    }
    return band;
}

}  // namespace calquino::bilan
