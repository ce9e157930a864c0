#pragma once
// How a pupil answers each of the 36 sums a+b (a and b from 0 to 5), from the detail file: of the
// last 20 answers to the sum, how many were right without a peek under the covers, right after
// peeks, and wrong. The most frequent of the three tells whether the pupil knows the sum, still
// counts the dots, or does not know it yet; a tie goes to the weaker.

#include <array>
#include <cstdint>
#include <vector>

#include "records/details.h"

namespace calquino::bilan {

inline constexpr int kLastAnswers = 20;

enum class SumState {
    Never,   // never asked
    Knows,   // right without looking, most often
    Counts,  // right after looking under the covers, most often
    NotYet,  // wrong, most often
};

struct SumCell {
    int sansRegard = 0;   // right without a peek
    int avecRegards = 0;  // right after one peek or more
    int faux = 0;         // wrong

    int total() const { return sansRegard + avecRegards + faux; }
    SumState state() const;
    SumCell& operator+=(const SumCell& other);
};

struct SumGrid {
    std::array<SumCell, 36> cells{};  // a * 6 + b

    SumCell& at(int a, int b) { return cells[static_cast<std::size_t>(a * 6 + b)]; }
    const SumCell& at(int a, int b) const { return cells[static_cast<std::size_t>(a * 6 + b)]; }
};

// The grid of the last kLastAnswers answers to each sum, in the order of the lines.
SumGrid sumGrid(const std::vector<DetailLine>& lines);

// The sums a pupil at this level is asked: the level's band of the problem table (levels above 8
// play at 8; below 1 no band). true at a * 6 + b.
std::array<bool, 36> levelBand(std::int32_t level);

}  // namespace calquino::bilan
