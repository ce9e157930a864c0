// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a pupil answers each of the 36 sums a+b (a and b from 0 to 5), from the detail file.
//
// A cell looks at the pupil's recent answers to its sum: of the last 10 answers, those given in
// the last 4 weeks (28 days, today included). With fewer than 3 such answers the cell takes no
// colour ("pas assez de réponses"). Otherwise: "sait" when more than half of them are right
// without a peek under the covers; "pas encore" when more than half are wrong; "compte encore"
// for everything between (right most often, but after peeks, or a mix). A sum answered right
// mostly after 3 peeks or more (which scores nothing) stays "compte encore": the pupil still counts
// on the cards; the numbers of the cell tell 1-2 peeks and 3 peeks or more apart.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/tables.h"
#include "records/details.h"

namespace calquino::bilan {

inline constexpr int kRecentAnswers = 10;  // the last answers to a sum that a cell looks at
inline constexpr int kRecentDays = 28;     // ... of those, the ones of the last 4 weeks
inline constexpr int kFewestAnswers = 3;   // recent answers a cell needs to take a colour
inline constexpr int kFewestPupils = 3;    // pupils with a colour a cell of the class needs

enum class SumState {
    Never,   // never asked
    TooFew,  // fewer than kFewestAnswers recent answers
    Knows,   // more than half right without looking
    Counts,  // in between: right most often, after looking under the covers
    NotYet,  // more than half wrong
};

struct SumCell {
    int sansRegard = 0;    // recent answers right without a peek
    int peuRegards = 0;    // recent answers right after 1 or 2 peeks (they score)
    int troisRegards = 0;  // recent answers right after 3 peeks or more (they do not score)
    int faux = 0;          // recent answers wrong
    int ever = 0;          // every answer to the sum, however old

    int avecRegards() const { return peuRegards + troisRegards; }
    int recent() const { return sansRegard + avecRegards() + faux; }
};

// The peeks from which a right answer scores nothing.
inline constexpr int kPeeksWithoutPoint = 3;

// The cell rule above.
SumState cellState(const SumCell& cell);

// Answers told apart by peeks.
struct AnswerSplit {
    int sansRegard = 0, peuRegards = 0, troisRegards = 0, faux = 0;

    int right() const { return sansRegard + peuRegards + troisRegards; }
    int total() const { return right() + faux; }
    friend bool operator==(const AnswerSplit&, const AnswerSplit&) = default;
};

// The place of the sum a + b among the kPairCount sums of the grids and tables: row a, column b.
constexpr int sumIndex(int a, int b) {
    return a * kCardValues + b;
}

struct SumGrid {
    std::array<SumCell, kPairCount> cells{};  // sumIndex(a, b)
    AnswerSplit recent;                       // every answer of the last kRecentDays days

    SumCell& at(int a, int b) { return cells[static_cast<std::size_t>(sumIndex(a, b))]; }
    const SumCell& at(int a, int b) const { return cells[static_cast<std::size_t>(sumIndex(a, b))]; }
};

// The day number (days since 1970-01-01) of a detail line's date, yyyy-mm-ddThh:mm:ss.
std::optional<int> detailDay(std::string_view dateTime);

// detailDay for lines that come day by day, as a detail file's do: a date of the same day as the
// one before is not read again.
class DetailDays {
public:
    std::optional<int> operator()(std::string_view dateTime) {
        const std::string_view day = dateTime.substr(0, 10);
        if (!known_ || day != std::string_view(last_, length_)) {
            length_ = day.size();
            day.copy(last_, length_);
            day_ = detailDay(dateTime);
            known_ = true;
        }
        return day_;
    }

private:
    char last_[10]{};
    std::size_t length_ = 0;
    bool known_ = false;
    std::optional<int> day_;
};

// The grid of the answers in the order of the lines (oldest first), today being the day number
// the 4 weeks end on. Lines dated after today count as today's.
SumGrid sumGrid(const std::vector<DetailLine>& lines, int today);

// Whether the game ever asks the sum at sumIndex(a, b), at some level (0+0 and 5+5 it never asks).
bool askedByGame(int index);
// The sums the game asks: 34.
int sumsAsked();
// The sums a pupil knows ("sait").
int sumsKnown(const SumGrid& grid);

// The sums a pupil at this level is asked: the level's band of the problem table (levels above 8
// play at 8; below 1 no band). true at sumIndex(a, b).
std::array<bool, kPairCount> levelBand(std::int32_t level);

}  // namespace calquino::bilan
