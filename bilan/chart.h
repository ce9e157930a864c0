// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart of a pupil's results, drawn with at most one point per pixel column: the results that
// fall on one column keep their first, lowest, highest and last points, so that a long history
// draws as fast and as small as a short one, and no high or low point is lost.

#include <cstdint>
#include <string>
#include <vector>

#include "bilan/pupil.h"

namespace calquino::bilan {

struct ChartColumn {
    int x = 0;                                                  // 0 .. width - 1
    std::int32_t first = 0, lowest = 0, highest = 0, last = 0;  // points
    std::int32_t level = 0;                                     // the level of the column's last result

    friend bool operator==(const ChartColumn&, const ChartColumn&) = default;
};

// The results in order, spread over width columns (the first on column 0 and the last on column
// width - 1; a single result in the middle); results sharing a column are merged.
std::vector<ChartColumn> downsample(const std::vector<Result>& results, int width);

// The line through the columns as SVG path data in chart units: x in columns, y the points
// upwards (y = -points), relative moves so that the text stays short. Each column is a stroke
// from its lowest to its highest point, entered at the end nearer the line's last point.
std::string chartPath(const std::vector<ChartColumn>& columns);

// The top of the scale shared by the whole class: at least 20, and the best points rounded up
// to ten.
std::int32_t chartTop(std::int32_t bestPoints);

}  // namespace calquino::bilan
