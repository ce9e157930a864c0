// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-number conversion reads the pupil's answer and the level line of every player file, so
// each accepted form and each refusal (with its exact message) is pinned here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "records/errors.h"
#include "records/whole_number.h"

namespace calquino {
namespace {

struct Accepted {
    const char* name;
    std::string text;
    std::int32_t value;
};

TEST(WholeNumber, AcceptsEveryFormWithItsValue) {
    // Each row is one accepted form; a wrong value here would give a wrong level or a wrong
    // judgement of the answer.
    const Accepted rows[] = {
        {"zero", "0", 0},
        {"plain decimal", "7", 7},
        {"plus sign", "+7", 7},
        {"minus sign", "-2", -2},
        {"minus zero", "-0", 0},
        {"leading blank", " 3", 3},
        {"leading blanks and tabs", " \t \t42", 42},
        {"blank before the sign", "  -5", -5},
        {"leading zeros", "0000000000000000012", 12},
        {"largest decimal", "2147483647", 2147483647},
        {"smallest decimal", "-2147483648", INT32_MIN},
        {"dollar hex", "$A", 10},
        {"lower x hex", "xff", 255},
        {"upper X hex", "X1f", 31},
        {"0x hex", "0x10", 16},
        {"0X hex", "0XaB", 171},
        {"signed hex", "-$A", -10},
        {"plus hex", "+0x7", 7},
        {"hex uses the sign bit", "$80000000", INT32_MIN},
        {"hex all bits", "$FFFFFFFF", -1},
        {"hex leading zeros beyond 8 digits", "$000000000000FFFFFFFF", -1},
        {"hex largest positive", "$7FFFFFFF", INT32_MAX},
        {"minus hex wraps", "-$80000000", INT32_MIN},
        {"minus all-ones hex", "-$FFFFFFFF", 1},
        {"binary", "%101", 5},
        {"binary all bits", "%11111111111111111111111111111111", -1},
        {"binary leading zeros", "%000000000000000000000000000000000001", 1},
        {"octal", "&17", 15},
        {"octal all bits", "&37777777777", -1},
        {"octal sign bit", "&20000000000", INT32_MIN},
        {"255 characters", std::string(254, ' ') + "9", 9},
        {"255 characters of zeros", std::string(254, '0') + "8", 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(row.text.size() <= 255, true);
        EXPECT_EQ(strToInt(row.text), row.value);
    }
}

TEST(WholeNumber, RefusesEveryOtherFormWithTheTextInItsMessage) {
    // A refused text must raise the conversion error naming the text exactly, never a silent 0.
    const std::pair<const char*, std::string> rows[] = {
        {"empty", ""},
        {"blanks only", "  \t"},
        {"plus alone", "+"},
        {"minus alone", "-"},
        {"dollar alone", "$"},
        {"0x alone", "0x"},
        {"signed prefix alone", "-$"},
        {"percent alone", "%"},
        {"ampersand alone", "&"},
        {"letters", "abc"},
        {"trailing blank", "3 "},
        {"trailing tab", "3\t"},
        {"blank after the sign", "- 3"},
        {"two signs", "+-3"},
        {"blank after the prefix", "$ A"},
        {"decimal just above", "2147483648"},
        {"decimal just below", "-2147483649"},
        {"decimal far above", "99999999999999999999"},
        {"hex above 32 bits", "$100000000"},
        {"binary above 32 bits", "%100000000000000000000000000000000"},
        {"octal above 32 bits", "&40000000000"},
        {"hex digit in decimal", "1A"},
        {"digit 2 in binary", "%102"},
        {"digit 8 in octal", "&18"},
        {"letter g in hex", "$1G"},
        {"decimal point", "1.5"},
        {"inner blank", "1 2"},
        {"leading line feed", "\n3"},
        {"256 characters", std::string(255, ' ') + "9"},
        {"256 zeros", std::string(256, '0')},
        {"non-ASCII digit-like text", "３"},
    };
    for (const auto& [name, text] : rows) {
        SCOPED_TRACE(name);
        try {
            strToInt(text);
            ADD_FAILURE() << "converted";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + text + "\" is an invalid integer");
        }
    }
}

TEST(WholeNumber, TurnsNumbersIntoPlainDecimal) {
    // The level line is written with this; it must read back to the same value.
    EXPECT_EQ(intToStr(0), "0");
    EXPECT_EQ(intToStr(12), "12");
    EXPECT_EQ(intToStr(-2), "-2");
    EXPECT_EQ(intToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(intToStr(INT32_MAX), "2147483647");
    for (std::int32_t v : {INT32_MIN, -1, 0, 9, INT32_MAX}) EXPECT_EQ(strToInt(intToStr(v)), v);
}

}  // namespace
}  // namespace calquino
