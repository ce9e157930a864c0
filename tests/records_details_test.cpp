// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The detail file's line format and its reader.

#include <gtest/gtest.h>

#include <string>

#include "records/date_text.h"
#include "records/details.h"

namespace calquino {
namespace {

DetailLine answer(std::string reponse, bool juste, std::int32_t regards, std::int64_t dixiemes) {
    return {"2026-01-05T09:14:03", 3, 4, 5, std::move(reponse), juste, regards, dixiemes};
}

TEST(DetailLineTest, WritesTheEightFieldsAndReadsThemBack) {
    const DetailLine right = answer("9", true, 0, 47);
    EXPECT_EQ(formatDetailLine(right), "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0\t4.7\n");
    const DetailLine wrong{"2025-12-31T23:59:60", -2, 0, 0, "007", false, 3, 1234};
    EXPECT_EQ(formatDetailLine(wrong), "2025-12-31T23:59:60\t-2\t0\t0\t007\t0\t3\t123.4\n");
    for (const DetailLine& line : {right, wrong}) {
        std::string text = formatDetailLine(line);
        text.pop_back();
        EXPECT_EQ(parseDetailLine(text), line);
    }
    // An answer never breaks the line: a tab or a line break in it is written as a blank.
    EXPECT_EQ(formatDetailLine(answer("\t9\r\n", true, 1, 0)),
              "2026-01-05T09:14:03\t3\t4\t5\t 9  \t1\t1\t0.0\n");
    // A carriage return inside an answer of a damaged file is read as that blank.
    EXPECT_EQ(parseDetailLine("2026-01-05T09:14:03\t3\t4\t5\t9\r8\t1\t0\t4.7"),
              answer("9 8", true, 0, 47));
}

TEST(DetailLineTest, RefusesEveryLineThatIsNotAWholeAnswer) {
    const std::string good = "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0\t4.7";
    ASSERT_TRUE(parseDetailLine(good));
    for (const char* bad : {
             "",
             "date\tniveau\ta\tb\treponse\tjuste\tregards\tsecondes",  // the header
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0",                  // seven fields
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0\t4.7\t",           // nine
             "2026-01-05T09:14\t3\t4\t5\t9\t1\t0\t4.7",                // date without seconds
             "2026-13-05T09:14:03\t3\t4\t5\t9\t1\t0\t4.7",             // month 13
             "2026-01-05 09:14:03\t3\t4\t5\t9\t1\t0\t4.7",             // blank for T
             "2026-01-05T09:14:03\t\t4\t5\t9\t1\t0\t4.7",              // no level
             "2026-01-05T09:14:03\t3\t6\t5\t9\t1\t0\t4.7",             // a above 5
             "2026-01-05T09:14:03\t3\t4\t-1\t9\t1\t0\t4.7",            // b below 0
             "2026-01-05T09:14:03\t3\t4\t5\t9\t2\t0\t4.7",             // juste 2
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t-1\t4.7",            // negative peeks
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t 1\t4.7",            // blank in a number
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0\t4",               // no decimal
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0\t4,7",             // decimal comma
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0\t4.75",            // two decimals
             "2026-01-05T09:14:03\t2147483648\t4\t5\t9\t1\t0\t4.7",    // level out of range
             "2026-01-05T09:14:03\t3\t4\t5\t9\t1\t0\t$A.0",
         }) {
        EXPECT_FALSE(parseDetailLine(bad)) << bad;
    }
    EXPECT_EQ(parseDetailLine("2026-01-05T09:14:03\t-2147483648\t4\t5\t\t0\t0\t0.0")->niveau, INT32_MIN);
}

TEST(DetailReaderTest, SkipsTheHeaderMalformedLinesAndATornLastLine) {
    const std::string first = formatDetailLine(answer("9", true, 0, 47));
    const std::string second = formatDetailLine(answer("8", false, 3, 12));
    const std::string third = formatDetailLine(answer("9", true, 1, 30));
    const std::string crlf = third.substr(0, third.size() - 1) + "\r\n";
    const std::string bytes = std::string(kDetailHeader) + "\n" + first + "nonsense\n\n" + second +
                              std::string(kDetailHeader) + "\n" + crlf +
                              third.substr(0, third.size() - 1);
    const auto lines = readDetailLines(bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], answer("9", true, 0, 47));
    EXPECT_EQ(lines[1], answer("8", false, 3, 12));
    EXPECT_EQ(lines[2], answer("9", true, 1, 30));
    // A file without its header, and one that holds nothing but a torn line.
    EXPECT_EQ(readDetailLines(first).size(), 1u);
    EXPECT_TRUE(readDetailLines(first.substr(0, 20)).empty());
    EXPECT_TRUE(readDetailLines("").empty());
}

TEST(DetailFolderTest, IsBesideThePlayerFolder) {
    const struct {
        const char* playerFolder;
        const char* details;
    } cases[] = {
        {"./Eleves/KEMU1/", "./Eleves/Details/"},
        {"/home/classe/Eleves/KEMU1", "/home/classe/Eleves/Details/"},
        {"KEMU1/", "Details/"},
        {"KEMU1//", "Details/"},
        {".", "./../Details/"},
        {"Eleves/KEMU1/./", "Eleves/KEMU1/./../Details/"},
        {"", "./../Details/"},
    };
    for (const auto& c : cases) EXPECT_EQ(detailFolder(c.playerFolder), c.details) << c.playerFolder;
    EXPECT_EQ(detailPath("./Eleves/KEMU1/", "Lou"), "./Eleves/Details/Lou.tsv");
}

TEST(DetailDateTest, LocalDateAndTimeToTheSecond) {
    EXPECT_EQ(formatDateTime(2026, 1, 5, 9, 4, 3), "2026-01-05T09:04:03");
    const std::string now = localDateTimeText();
    EXPECT_TRUE(parseDetailLine(now + "\t1\t1\t1\t2\t1\t0\t0.0")) << now;
}

}  // namespace
}  // namespace calquino
