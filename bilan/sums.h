// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a pupil answers each of the 36 sums a+b (a and b from 0 to 5), from the detail file.
//
// A cell looks at the pupil's recent answers to its sum: of the last 10 answers, those given in
// the last 4 weeks (28 days, today included). With fewer than 3 such answers the cell takes no
// colour ("pas assez de réponses"). Otherwise: "sait" when more than half of them are right
// without a peek under the covers; "pas encore" when more than half are wrong; "compte encore"
// for everything between (right most often, but after peeks, or a mix).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records/details.h"

namespace calquino::bilan {

inline constexpr int kRecentAnswers = 10;  // the last answers to a sum that a cell looks at
inline constexpr int kRecentDays = 28;     // ... of those, the ones of the last 4 weeks
inline constexpr int kFewestAnswers = 3;   // recent answers a cell needs to take a colour

enum class SumState {
    Never,   // never asked
    TooFew,  // fewer than kFewestAnswers recent answers
    Knows,   // more than half right without looking
    Counts,  // in between: right most often, after looking under the covers
    NotYet,  // more than half wrong
};

struct SumCell {
    int sansRegard = 0;   // recent answers right without a peek
    int avecRegards = 0;  // recent answers right after one peek or more
    int faux = 0;         // recent answers wrong
    int ever = 0;         // every answer to the sum, however old

    int recent() const { return sansRegard + avecRegards + faux; }
};

// The cell rule above.
SumState cellState(const SumCell& cell);

struct SumGrid {
    std::array<SumCell, 36> cells{};  // a * 6 + b

    SumCell& at(int a, int b) { return cells[static_cast<std::size_t>(a * 6 + b)]; }
    const SumCell& at(int a, int b) const { return cells[static_cast<std::size_t>(a * 6 + b)]; }
};

// The day number (days since 1970-01-01) of a detail line's date, yyyy-mm-ddThh:mm:ss.
std::optional<int> detailDay(std::string_view dateTime);

// The grid of the answers in the order of the lines (oldest first), today being the day number
// the 4 weeks end on. Lines dated after today count as today's.
SumGrid sumGrid(const std::vector<DetailLine>& lines, int today);

// The sums a pupil at this level is asked: the level's band of the problem table (levels above 8
// play at 8; below 1 no band). true at a * 6 + b.
std::array<bool, 36> levelBand(std::int32_t level);

}  // namespace calquino::bilan
