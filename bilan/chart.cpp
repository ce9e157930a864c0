// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/chart.h"

#include <algorithm>
#include <cstdlib>

#include "bilan/dates.h"

namespace calquino::bilan {

// Turns dated results into chart data: daysPerColumn picks how many days a column covers,
// columnsByDay gathers the results into such columns, and chartLine writes the columns as SVG path
// text, while chartTop and axisMondays give the scale and the named days. Nothing is kept between
// calls. Column positions count back from today, so they are zero or negative.
int daysPerColumn(int first, int today, int columns) {
    const long long days = static_cast<long long>(today) - first + 1;
    if (columns <= 0 || days <= columns) return 1;
    // Rounds up so that the last days still fit: 100 days in 40 columns give (100 + 39) / 40 = 3
    // days a column, 34 columns in all.
    return static_cast<int>((days + columns - 1) / columns);
}

std::vector<ChartColumn> columnsByDay(const std::vector<Result>& results, int today, int days) {
    days = std::max(1, days);
    // Each dated result's column, as days back from today over the days a column covers.
    std::vector<std::pair<int, std::size_t>> placed;  // (column's x, result's index)
    placed.reserve(results.size());
    const Date* lastDate = nullptr;  // results come day by day: a day is counted once per run
    int column = 0;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (results[i].date) {
            if (!lastDate || *lastDate != *results[i].date) {
                const int back = std::max(0, today - dayNumber(*results[i].date));
                // With days = 7, a result 10 days back goes to -(10 / 7) * 7 = -7, the column of 7
                // to 13 days back.
                column = -(back / days) * days;
                lastDate = &*results[i].date;
            }
            placed.emplace_back(column, i);
        }
    // Files are nearly always in date order already.
    if (!std::is_sorted(placed.begin(), placed.end()))
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ChartColumn> columns;
    for (const auto& [x, i] : placed) {
        const Result& r = results[i];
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

ChartLine chartLine(const std::vector<ChartColumn>& columns, int gap) {
    ChartLine out;
    std::string& d = out.line;
    d.reserve(columns.size() * 8);
    long long x = 0, y = 0;  // where the line stands, in points upwards
    // A space is written only between a digit and a value without a sign; a letter or a minus sign
    // separates by itself, as in "M-7-12".
    const auto number = [](std::string& to, long long value) {
        if (value >= 0 && !to.empty() && to.back() >= '0' && to.back() <= '9') to += ' ';
        to += std::to_string(value);
    };
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const ChartColumn& c = columns[k];
        const bool starts = k == 0 || c.x - columns[k - 1].x > gap;
        const bool alone = starts && (k + 1 == columns.size() || columns[k + 1].x - c.x > gap);
        if (alone && c.lowest == c.highest) {
            out.dots += 'M';
            number(out.dots, c.x);
            number(out.dots, -c.lowest);
            out.dots += "h0";
            // x and y stay where the line ended, because the next relative move starts from there
            // and not from the dot.
            continue;
        }
        // Into the column at its extreme nearer the line's last point, then up or down to the
        // other: two moves a column.
        const long long from = starts ? c.first : y;
        const bool highFirst = std::abs(from - c.highest) <= std::abs(from - c.lowest);
        const long long enter = highFirst ? c.highest : c.lowest,
                        leave = highFirst ? c.lowest : c.highest;
        if (d.empty()) {
            d += 'M';
            number(d, c.x);
            number(d, -enter);
        } else {
            // From x = -7 at 12 points, a column at x = -3 holding 15 to 20 points is entered at
            // 15 and adds "l4-3v-5".
            d += starts ? 'm' : 'l';
            number(d, c.x - x);
            number(d, -(enter - y));
        }
        if (leave != enter) {
            d += 'v';
            number(d, -(leave - enter));
        }
        x = c.x;
        y = leave;
    }
    return out;
}

std::int32_t chartTop(std::int32_t bestPoints) {
    // The cap comes before the + 9 so that the sum cannot overflow; 41 gives 50, and 40 stays 40.
    const std::int32_t rounded = bestPoints <= 0 ? 0 : (std::min(bestPoints, 1000000) + 9) / 10 * 10;
    return std::max(20, rounded);
}

std::vector<int> axisMondays(int first, int today) {
    std::vector<int> out;
    const int span = std::max(1, today - first);
    // A span of 100 days holds 14 whole weeks, and (14 + 7) / 8 = 2 names every second Monday.
    // Under a week the division gives 0, and the outer max keeps the loop below moving.
    const int step = std::max(1, (span / 7 + 7) / 8) * 7;
    for (int day = first - weekDay(dateOfDay(first)) + 7; day <= today; day += step) out.push_back(day);
    return out;
}

}  // namespace calquino::bilan
