// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the history box (window/history_box.h) finds the lines it was given in the blocks it shows
// now, whatever the pupil did to them: apart from the text document, so that it reads as data.

#include <cstddef>
#include <string>
#include <vector>

#include <QString>

namespace calquino {

// A block as the box last showed it: its text, and which part of which given line it is (a line
// holding a paragraph separator takes more than one block).
struct ShownBlock {
    QString text;
    std::size_t line;
    int part;
    int parts;
};

// A block as the box shows it now: its text, and the mark it carries (its user state: the index
// of the shown block it was given as, or -1 for a block the pupil made).
struct BlockNow {
    QString text;
    int mark;
};

struct HistoryLines {
    std::vector<std::string> lines;
    std::vector<ShownBlock> blocks;  // one per block now, in order: block i is to carry mark i
};

// The lines the blocks show now, given the lines and the blocks last shown. A run of blocks that
// still shows every part of a given line, unchanged, is that line as it was given, byte for byte,
// each given line at most once: the line the run's first block is marked with, else the first
// unused line with the same text after the last line found, else before it. Any other block is a
// line of its own, its text as shown.
HistoryLines readBackLines(const std::vector<std::string>& given, const std::vector<ShownBlock>& shown,
                           const std::vector<BlockNow>& now);

}  // namespace calquino
