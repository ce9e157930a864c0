// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/chart.h"

#include <algorithm>
#include <cstdlib>

namespace calquino::bilan {

std::vector<ChartColumn> downsample(const std::vector<Result>& results, int width) {
    std::vector<ChartColumn> columns;
    const long long n = static_cast<long long>(results.size());
    if (n == 0 || width <= 0) return columns;
    columns.reserve(static_cast<std::size_t>(std::min<long long>(n, width)));
    for (long long i = 0; i < n; ++i) {
        // Fewer results than columns: spread to the nearest column; more: as many on each column.
        const int x = n == 1       ? width / 2
                      : n <= width ? static_cast<int>((i * (width - 1) * 2 + (n - 1)) / ((n - 1) * 2))
                                   : static_cast<int>(i * width / n);
        const Result& r = results[static_cast<std::size_t>(i)];
        if (columns.empty() || columns.back().x != x) {
            columns.push_back({x, r.points, r.points, r.points, r.points, r.level});
            continue;
        }
        ChartColumn& c = columns.back();
        c.lowest = std::min(c.lowest, r.points);
        c.highest = std::max(c.highest, r.points);
        c.last = r.points;
        c.level = r.level;
    }
    return columns;
}

std::string chartPath(const std::vector<ChartColumn>& columns) {
    std::string d;
    d.reserve(columns.size() * 8);
    long long x = 0, y = 0;  // in points upwards
    const auto number = [&d](long long value) {
        if (value >= 0 && !d.empty() && d.back() >= '0' && d.back() <= '9') d += ' ';
        d += std::to_string(value);
    };
    for (const ChartColumn& c : columns) {
        // Into the column at its extreme nearer the line's last point, then up or down to the
        // other: two moves a column.
        const long long from = d.empty() ? c.first : y;
        const bool highFirst = std::abs(from - c.highest) <= std::abs(from - c.lowest);
        const long long enter = highFirst ? c.highest : c.lowest,
                        leave = highFirst ? c.lowest : c.highest;
        if (d.empty()) {
            d += 'M';
            number(c.x);
            number(-enter);
        } else {
            d += 'l';
            number(c.x - x);
            number(-(enter - y));
        }
        if (leave != enter) {
            d += 'v';
            number(-(leave - enter));
        }
        x = c.x;
        y = leave;
    }
    return d;
}

std::int32_t chartTop(std::int32_t bestPoints) {
    const std::int32_t rounded = bestPoints <= 0 ? 0 : (std::min(bestPoints, 1000000) + 9) / 10 * 10;
    return std::max(20, rounded);
}

}  // namespace calquino::bilan
