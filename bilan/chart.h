// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart of a pupil's results on a time axis that ends today, drawn with at most one column per
// pixel: the results of the days one column covers keep their first, lowest, highest and last
// points, so that a long history draws as fast and as small as a short one, and no high or low
// point is lost; a stretch of days without play leaves the line broken, as long as it lasted.

#include <cstdint>
#include <string>
#include <vector>

#include "bilan/pupil.h"

namespace calquino::bilan {

struct ChartColumn {
    int x = 0;  // days from today: 0 today, -7 a week before
    std::int32_t first = 0, lowest = 0, highest = 0, last = 0;  // points
    std::int32_t level = 0;                                     // the level of the column's last result

    friend bool operator==(const ChartColumn&, const ChartColumn&) = default;
};

// The days one column covers so that the days from first to today take at most `columns` columns.
int daysPerColumn(int first, int today, int columns);

// The dated results, oldest first: the results of each run of `days` days, counted back from
// today, share a column placed at its last day (x = that day - today); within a column they keep
// the file's order. A result dated after today counts on today; an undated one is left out.
std::vector<ChartColumn> columnsByDay(const std::vector<Result>& results, int today, int days);

// The line through the columns as SVG path data in chart units: x in days, y the points upwards
// (y = -points), relative moves so that the text stays short. Each column is a stroke from its
// lowest to its highest point, entered at the end nearer the line's last point. Where more than
// `gap` days separate two columns the line breaks; a column standing alone with a single value
// would then draw nothing, so it goes to `dots` instead (a zero-length stroke, drawn with round
// caps).
struct ChartLine {
    std::string line, dots;
};
ChartLine chartLine(const std::vector<ChartColumn>& columns, int gap);

// The top of the scale shared by the whole class: at least 20, and the best points rounded up
// to ten.
std::int32_t chartTop(std::int32_t bestPoints);

// The Mondays after first up to today that the axis names: about eight at most, a week or a
// whole number of weeks apart.
std::vector<int> axisMondays(int first, int today);

}  // namespace calquino::bilan
