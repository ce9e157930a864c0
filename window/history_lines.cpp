// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/history_lines.h"

namespace calquino {

HistoryLines readBackLines(const std::vector<std::string>& given, const std::vector<ShownBlock>& shown,
                           const std::vector<BlockNow>& now) {
    HistoryLines read;
    std::vector<bool> used(shown.size(), false);
    // Whether the blocks from now[first] on show every part of the line whose first block is
    // shown[tag], unchanged: the number of blocks, or 0.
    const auto shows = [&](std::size_t first, std::size_t tag) {
        if (tag >= shown.size() || shown[tag].part != 0) return 0;
        const int parts = shown[tag].parts;
        for (int part = 0; part < parts; ++part) {
            const std::size_t i = first + static_cast<std::size_t>(part);
            const std::size_t k = tag + static_cast<std::size_t>(part);
            if (i >= now.size() || k >= shown.size() || used[k] || now[i].text != shown[k].text) return 0;
        }
        return parts;
    };
    // The line the blocks from now[first] on still show: the one the block was marked with, else
    // the first unused one with the same text after the last line found, else before it.
    std::size_t after = 0;
    const auto untouched = [&](std::size_t first, std::size_t& tag) {
        if (now[first].mark >= 0) {
            tag = static_cast<std::size_t>(now[first].mark);
            if (const int parts = shows(first, tag)) return parts;
        }
        for (std::size_t pass = 0; pass < 2; ++pass)
            for (std::size_t k = pass == 0 ? after : 0; k < (pass == 0 ? shown.size() : after); ++k)
                if (shown[k].part == 0 && shown[k].text == now[first].text)
                    if (const int parts = shows(first, k)) {
                        tag = k;
                        return parts;
                    }
        return 0;
    };
    for (std::size_t i = 0; i < now.size();) {
        const std::size_t line = read.lines.size();
        std::size_t tag = 0;
        if (const int parts = untouched(i, tag)) {
            read.lines.push_back(given[shown[tag].line]);
            after = tag + static_cast<std::size_t>(parts);
            for (int part = 0; part < parts; ++part, ++i) {
                used[tag + static_cast<std::size_t>(part)] = true;
                read.blocks.push_back({now[i].text, line, part, parts});
            }
        } else {
            read.lines.push_back(now[i].text.toStdString());
            read.blocks.push_back({now[i].text, line, 0, 1});
            ++i;
        }
    }
    return read;
}

}  // namespace calquino
