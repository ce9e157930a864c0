// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 32-bit arithmetic that wraps around instead of overflowing. A level read from a player file can
// be any 32-bit number and can still be raised by one, and the free-running counter grows for as
// long as the program runs; both wrap as plain 32-bit registers do.

#include <cstdint>

namespace calquino {

inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace calquino
