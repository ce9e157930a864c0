// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A seedable uniform random source: the same seed gives the same draws on every platform.

#include <cstdint>
#include <random>

namespace calquino {

class RandomSource {
public:
    void seed(std::uint32_t s) { engine_.seed(s); }

    // Uniform in 0..n-1 for n >= 1, by rejection so that no value is favoured.
    int next(int n) {
        const std::uint32_t range = static_cast<std::uint32_t>(n);
        const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % range);
        std::uint32_t v;
        do {
            v = static_cast<std::uint32_t>(engine_());
        } while (v >= limit);
        return static_cast<int>(v % range);
    }

private:
    std::mt19937 engine_{5489u};
};

}  // namespace calquino
