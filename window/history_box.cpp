// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/history_box.h"

#include <utility>

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace calquino {

HistoryBox::HistoryBox(QWidget* parent) : QPlainTextEdit(parent) {}

void HistoryBox::setLines(const std::vector<std::string>& lines) {
    if (lines == lines_) return;
    const QSignalBlocker blocker(this);
    QTextDocument* doc = document();
    // Switching undo off also drops the existing history, so the filling below is not recorded and
    // undo starts empty when it is switched on again.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    blocks_.clear();
    QTextCursor cursor(doc);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock();
        QTextBlock block = cursor.block();
        cursor.insertText(QString::fromStdString(lines[i]));
        // Inserting text can split the block. If the cursor ends two blocks further on, the line
        // has 3 parts.
        const int parts = cursor.blockNumber() - block.blockNumber() + 1;
        for (int part = 0; part < parts; ++part, block = block.next()) {
            // The mark is the index that the entry pushed next will have in blocks_.
            block.setUserState(static_cast<int>(blocks_.size()));
            blocks_.push_back({block.text(), i, part, parts});
        }
    }
    doc->setUndoRedoEnabled(true);
    // Filling the document marked it as modified; clearing that lets edited() and readLines()
    // react only to later changes.
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
    lines_ = lines;
}

const std::vector<std::string>& HistoryBox::readLines() {
    QTextDocument* doc = document();
    if (!doc->isModified()) return lines_;
    std::vector<BlockNow> now;
    // An empty document still holds one block, which would otherwise be read as an empty line.
    if (!doc->isEmpty())
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            now.push_back({block.text(), block.userState()});
    // Needs the marks as setLines or the previous read left them, so the blocks are renumbered
    // only afterwards.
    HistoryLines read = readBackLines(lines_, blocks_, now);
    int mark = 0;
    if (!doc->isEmpty())
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            block.setUserState(mark++);
    lines_ = std::move(read.lines);
    blocks_ = std::move(read.blocks);
    doc->setModified(false);
    return lines_;
}

}  // namespace calquino
