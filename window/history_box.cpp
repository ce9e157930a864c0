// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/history_box.h"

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
    doc->setUndoRedoEnabled(false);
    doc->clear();
    blocks_.clear();
    QTextCursor cursor(doc);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock();
        QTextBlock block = cursor.block();
        cursor.insertText(QString::fromStdString(lines[i]));
        const int parts = cursor.blockNumber() - block.blockNumber() + 1;
        for (int part = 0; part < parts; ++part, block = block.next()) {
            block.setUserState(static_cast<int>(blocks_.size()));
            blocks_.push_back({block.text(), i, part, parts});
        }
    }
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
    lines_ = lines;
}

const std::vector<std::string>& HistoryBox::readLines() {
    QTextDocument* doc = document();
    if (!doc->isModified()) return lines_;
    std::vector<std::string> lines;
    std::vector<ShownBlock> blocks;
    std::vector<bool> used(blocks_.size(), false);
    // Whether the blocks from `first` on show every part of the line whose first block is
    // blocks_[tag], unchanged: the number of blocks, or 0.
    const auto shows = [&](const QTextBlock& first, std::size_t tag) {
        if (tag >= blocks_.size() || blocks_[tag].part != 0) return 0;
        const int parts = blocks_[tag].parts;
        QTextBlock block = first;
        for (int part = 0; part < parts; ++part, block = block.next()) {
            const std::size_t k = tag + static_cast<std::size_t>(part);
            if (!block.isValid() || used[k] || block.text() != blocks_[k].text) return 0;
        }
        return parts;
    };
    // The line the blocks from `first` on still show: the one the block was marked with, else
    // the first unused one with the same text after the last line found, else before it.
    std::size_t after = 0;
    const auto untouched = [&](const QTextBlock& first, std::size_t& tag) {
        if (first.userState() >= 0) {
            tag = static_cast<std::size_t>(first.userState());
            if (const int parts = shows(first, tag)) return parts;
        }
        for (std::size_t pass = 0; pass < 2; ++pass)
            for (std::size_t k = pass == 0 ? after : 0; k < (pass == 0 ? blocks_.size() : after); ++k)
                if (blocks_[k].part == 0 && blocks_[k].text == first.text())
                    if (const int parts = shows(first, k)) {
                        tag = k;
                        return parts;
                    }
        return 0;
    };
    if (!doc->isEmpty()) {
        for (QTextBlock block = doc->begin(); block.isValid();) {
            const std::size_t line = lines.size();
            std::size_t tag = 0;
            if (const int parts = untouched(block, tag)) {
                lines.push_back(lines_[blocks_[tag].line]);
                after = tag + static_cast<std::size_t>(parts);
                for (int part = 0; part < parts; ++part, block = block.next()) {
                    used[tag + static_cast<std::size_t>(part)] = true;
                    block.setUserState(static_cast<int>(blocks.size()));
                    blocks.push_back({block.text(), line, part, parts});
                }
            } else {
                lines.push_back(block.text().toStdString());
                block.setUserState(static_cast<int>(blocks.size()));
                blocks.push_back({block.text(), line, 0, 1});
                block = block.next();
            }
        }
    }
    lines_ = std::move(lines);
    blocks_ = std::move(blocks);
    doc->setModified(false);
    return lines_;
}

}  // namespace calquino
