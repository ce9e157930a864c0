// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player file format: what the writer produces and how the reader cuts any file into lines.
// Files may come from other editors and systems, so every line ending and the Ctrl-Z end mark are
// read the same way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/player_file.h"

namespace calquino {
namespace {

using Lines = std::vector<std::string>;

TEST(PlayerFile, NewPlayerFileHoldsHeaderLevelAndTitle) {
    // The bytes of a freshly registered player: the header, level 1 and the title line, each
    // ending with CR LF and nothing after.
    EXPECT_EQ(formatPlayerFile("1", {std::string(kTitleLine)}), "*_*\r\n1\r\nTes r\xC3\xA9sultats :\r\n");
}

TEST(PlayerFile, WritesEveryHistoryLineIncludingEmptyOnes) {
    // Empty history lines are kept: the pupil may leave blank lines in the history box.
    EXPECT_EQ(formatPlayerFile("-2", {"a", "", "b"}), "*_*\r\n-2\r\na\r\n\r\nb\r\n");
    EXPECT_EQ(formatPlayerFile("3", {}), "*_*\r\n3\r\n");
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::string level;
    Lines history;
};

TEST(PlayerFile, ReaderFollowsTheLineRules) {
    // One row per rule of the reader; a wrong cut would shift the level line or invent history.
    const ReadCase rows[] = {
        {"CR LF", "*_*\r\n2\r\nT\r\nA\r\n", "2", {"T", "A"}},
        {"LF alone", "*_*\n2\nT\nA\n", "2", {"T", "A"}},
        {"CR alone", "*_*\r2\rT\rA\r", "2", {"T", "A"}},
        {"mixed endings", "*_*\n2\r\nT\rA\n", "2", {"T", "A"}},
        {"LF then CR are two endings", "*_*\r\n2\r\nT\n\rA", "2", {"T", "", "A"}},
        {"last line without ending", "*_*\r\n2\r\nT\r\nA", "2", {"T", "A"}},
        {"header and level only", "*_*\r\n3\r\n", "3", {}},
        {"level without ending", "*_*\r\n3", "3", {}},
        {"empty history lines", "*_*\r\n1\r\n\r\nX\r\n\r\n", "1", {"", "X", ""}},
        {"empty file", "", "", {}},
        {"one line", "*_*\r\n", "", {}},
        {"one line without ending", "*_*", "", {}},
        {"other header accepted", "hello\r\n4\r\nT\r\n", "4", {"T"}},
        {"Ctrl-Z ends the file",
         "*_*\r\n2\r\nA\r\n\x1A"
         "B\r\n",
         "2",
         {"A"}},
        {"Ctrl-Z ends a line",
         "*_*\r\n2\r\nA\x1A"
         "B\r\nC\r\n",
         "2",
         {"A"}},
        {"Ctrl-Z right after the level",
         "*_*\r\n2\r\n\x1A"
         "A\r\n",
         "2",
         {}},
        {"Ctrl-Z inside the level line",
         "*_*\r\n2\x1A"
         "5\r\nA\r\n",
         "2",
         {}},
        {"Ctrl-Z inside the header", "*_\x1A*\r\n2\r\n", "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PlayerFileLines lines = readPlayerFile(row.bytes);
        EXPECT_EQ(lines.levelLine, row.level);
        EXPECT_EQ(lines.history, row.history);
    }
}

TEST(PlayerFile, ReadingPastTheEndGivesEmptyLines) {
    // The reader never fails at the end: a short file reads as empty lines.
    LineReader reader("A");
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "A");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_EQ(reader.readLine(), "");
}

TEST(PlayerFile, WhatIsWrittenReadsBackExactly) {
    // A saved file must give back exactly the history written, long lines and bytes of any value
    // (but line endings and Ctrl-Z) included.
    const Lines history = {std::string(kTitleLine), "", std::string(100000, 'x'),
                           "14/12/2025 -> Niveau 1 : 12 points.", "\xC3\xA9\t\x01\xFF"};
    const PlayerFileLines lines = readPlayerFile(formatPlayerFile("7", history));
    EXPECT_EQ(lines.header, "*_*");
    EXPECT_EQ(lines.levelLine, "7");
    EXPECT_EQ(lines.history, history);
}

TEST(PlayerFile, LineBreaksAndCtrlZNeverReachTheFileInsideALine) {
    // The history box may hold them (typed or pasted): written as they are, a Ctrl-Z would end
    // the file for the reader and hide every line after it, a CR or LF would cut the line in two.
    struct Row {
        const char* name;
        std::string line;
        std::string readBack;
    } rows[] = {
        {"Ctrl-Z", "14/12/2025 \x1A-> Niveau 1", "14/12/2025 -> Niveau 1"},
        {"CR", "a\rb", "ab"},
        {"LF", "a\nb", "ab"},
        {"all of them only", "\r\n\x1A", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlayerFileLines lines =
            readPlayerFile(formatPlayerFile("2", {"before", row.line, "after"}));
        EXPECT_EQ(lines.history, (Lines{"before", row.readBack, "after"}));
    }
}

}  // namespace
}  // namespace calquino
