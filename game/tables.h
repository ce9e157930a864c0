// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed data of the game: the level table and the problem table.

#include <array>
#include <cstdint>

namespace calquino {

struct LevelRow {
    std::int32_t mini;
    std::int32_t maxi;  // draws fall in mini..maxi-1
};

// Row i is level i + 1. Level 8 goes back to mini 4 and mixes every problem of levels 2 to 7.
inline constexpr std::array<LevelRow, 8> kLevels{{
    {1, 8},
    {4, 12},
    {7, 20},
    {10, 25},
    {12, 29},
    {16, 32},
    {20, 35},
    {4, 35},
}};

inline constexpr std::int32_t kMaxLevel = 8;
inline constexpr std::int32_t kCardValues = 6;                         // a card shows 0 to 5
inline constexpr std::int32_t kPairCount = kCardValues * kCardValues;  // the pairs a, b of two cards
inline constexpr std::int32_t kPeriodTicks = 100;   // a play period is 100 ticks of 1000 ms
inline constexpr std::int32_t kLevelUpPoints = 10;  // points that move the pupil up one level
inline constexpr std::int32_t kPeeksThatScore = 2;  // a right answer scores with at most 2 peeks
inline constexpr std::int32_t kPauseTicks = 7;
inline constexpr int kPauseAfterRight = 100;  // ms per pause tick
inline constexpr int kPauseAfterWrong = 400;

struct Pair {
    std::int32_t a;  // left card
    std::int32_t b;  // right card
};

// Every pair a, b in 0..5, in the order the level bands rely on.
inline constexpr std::array<Pair, kPairCount> paires{{
    {0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {0, 2}, {2, 1}, {1, 2}, {2, 2}, {3, 0}, {0, 3}, {3, 1},
    {1, 3}, {3, 2}, {2, 3}, {4, 0}, {0, 4}, {4, 1}, {1, 4}, {5, 0}, {0, 5}, {3, 3}, {4, 2}, {2, 4},
    {5, 1}, {1, 5}, {4, 3}, {3, 4}, {5, 2}, {2, 5}, {4, 4}, {5, 3}, {3, 5}, {5, 4}, {4, 5}, {5, 5},
}};

}  // namespace calquino
