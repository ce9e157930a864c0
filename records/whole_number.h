// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-number conversion used for the pupil's answer and for the level line of a player file.

#include <cstdint>
#include <string>

namespace calquino {

// Converts text to a signed 32-bit number. Accepted: optional leading blanks or tabs, an optional
// sign "+" or "-", then either decimal digits (within the signed 32-bit range), or after "$", "x",
// "X", "0x" or "0X" hexadecimal digits, after "%" binary digits, after "&" octal digits; a number in
// those bases may use all 32 bits and is the signed value of those bits. Leading zeros are allowed.
// Anything else, an empty text, and a text of 256 characters or more throw ConversionError.
std::int32_t strToInt(const std::string& text);

// Plain decimal, "-" for a negative value.
std::string intToStr(std::int32_t value);

}  // namespace calquino
