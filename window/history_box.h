// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <QPlainTextEdit>
#include <QString>

#include "window/history_lines.h"

namespace calquino {

// The history box: lines given and handed back byte for byte. Qt's text turns no-break spaces
// into blanks, line and paragraph separators into line breaks (a paragraph separator splits a line
// into two blocks) and bytes that are not UTF-8 into U+FFFD. A line whose blocks still show the
// text they were given comes back as the bytes it was given, wherever it moved (Enter at the
// start of a line moves its text into a block of its own): found by the mark its first block was
// given, else by its text. A line the pupil edited is its text as shown, no-break spaces included.
class HistoryBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HistoryBox(QWidget* parent = nullptr);

    // Shows the lines, one block each (or more for a line holding a paragraph separator), with no
    // undo history and the cursor at the start; unless they are the lines last given or read, in
    // which case nothing changes (the pupil's cursor stays where it is). The box emits no signal
    // meanwhile.
    void setLines(const std::vector<std::string>& lines);
    // Whether the pupil changed the box since its lines were last given or read.
    bool edited() const { return document()->isModified(); }
    // The lines: those last given or read, with the pupil's changes since then taken in. Each
    // block is a logical line however it wraps; an empty box gives no line.
    const std::vector<std::string>& readLines();

private:
    // The lines last given or read, and the blocks that show them, one per block, numbered by
    // the block's user state.
    std::vector<std::string> lines_;
    std::vector<ShownBlock> blocks_;
};

}  // namespace calquino
