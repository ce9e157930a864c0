// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/whole_number.h"

#include <cstddef>

#include "records/errors.h"

namespace calquino {

namespace {

// The longest text that can convert: 256 characters or more do not fit the 255-byte text the
// number is read from.
constexpr std::size_t kLongestText = 255;

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::int32_t strToInt(const std::string& text) {
    if (text.size() > kLongestText) throw ConversionError(text);

    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    int base = 10;
    if (i < text.size()) {
        const char c = text[i];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++i;
        } else if (c == '%') {
            base = 2;
            ++i;
        } else if (c == '&') {
            base = 8;
            ++i;
        } else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
    }

    if (i == text.size()) throw ConversionError(text);  // no digits at all

    // Decimal numbers must lie in the signed 32-bit range; the other bases may use all 32 bits.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i]);
        if (d >= base) throw ConversionError(text);
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (value > limit) throw ConversionError(text);
    }

    // A minus sign negates the 32-bit value, wrapping: "-$80000000" stays -2147483648.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::string intToStr(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace calquino
