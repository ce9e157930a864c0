// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the whole-number conversion. Every input is converted and checked against a
// second, independently written reading of the same rules: both must accept the same texts with
// the same value, a refusal must carry the exact message, and an accepted value must survive the
// trip through plain decimal.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "records/errors.h"
#include "records/whole_number.h"

namespace {

[[noreturn]] void fault(const std::string& text, const std::string& what) {
    std::fprintf(stderr, "whole-number fault on \"%s\" (%zu bytes): %s\n", text.c_str(), text.size(),
                 what.c_str());
    std::abort();
}

// The rules read another way: cut the text into blanks, sign, prefix and digits, then let
// from_chars read the digits.
std::optional<std::int32_t> reference(const std::string& text) {
    if (text.size() >= 256) return std::nullopt;
    std::string rest = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    bool negative = false;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    int base = 10;
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
        base = 16;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        rest.erase(0, 1);
    } else if (!rest.empty() && rest[0] == '%') {
        base = 2;
        rest.erase(0, 1);
    } else if (!rest.empty() && rest[0] == '&') {
        base = 8;
        rest.erase(0, 1);
    }
    if (rest.empty()) return std::nullopt;
    // from_chars takes no sign of its own here: a digit string only.
    if (rest[0] == '+' || rest[0] == '-') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value, base);
    if (end != rest.data() + rest.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    if (base == 10) {
        if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
        return static_cast<std::int32_t>(negative ? 0 - static_cast<std::uint32_t>(value)
                                                  : static_cast<std::uint32_t>(value));
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<std::int32_t> got;
    try {
        got = calquino::strToInt(text);
    } catch (const calquino::ConversionError& e) {
        // The whole message, NUL bytes and what follows them included: the error box shows it.
        if (e.message() != "\"" + text + "\" is an invalid integer")
            fault(text, "message " + e.message());
    }
    const std::optional<std::int32_t> expected = reference(text);
    if (got != expected)
        fault(text, std::string("converted to ") + (got ? std::to_string(*got) : "an error") +
                        ", expected " + (expected ? std::to_string(*expected) : "an error"));
    if (got) {
        const std::string decimal = calquino::intToStr(*got);
        if (calquino::strToInt(decimal) != *got) fault(text, "no round trip through " + decimal);
    }
    return 0;
}
