// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Depuis le dernier bilan": what changed since the previous summary written into the same place.
// The summary keeps a small history file beside its page (never in the player folder): the day
// it was made and, per pupil, the level, the play periods and the day of the last one. The next
// summary reads it, tells the changes, and writes its own in its place.
//
// The file: UTF-8, LF line ends; a first line "calquino bilan<TAB>yyyy-mm-dd", then one line per
// pupil: name, level ("?" when it does not read), periods, last day (yyyy-mm-dd, or empty), tab
// between fields. A name holding a tab or a line end is left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bilan/dates.h"
#include "bilan/watch.h"

namespace calquino::bilan {

inline constexpr std::string_view kHistoryHeader = "calquino bilan";

struct Snapshot {
    struct Line {
        std::string name;
        std::optional<std::int32_t> level;
        int sessions = 0;
        int lastDay = -1;

        friend bool operator==(const Line&, const Line&) = default;
    };
    int day = 0;  // the day the summary was made
    std::vector<Line> pupils;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshotOf(const std::vector<PupilBrief>& pupils, int today);
std::string formatSnapshot(const Snapshot& snapshot);
// nullopt when the text is no such file.
std::optional<Snapshot> parseSnapshot(std::string_view text);

struct Changes {
    struct Level {
        std::string name;
        std::int32_t from = 0, to = 0;
        friend bool operator==(const Level&, const Level&) = default;
    };
    std::vector<Level> levels;         // levels gained
    std::vector<std::string> started;  // played their first period since
    // played in the kAbsentDays before the previous summary, and not in the last kAbsentDays
    std::vector<std::string> stopped;
    std::vector<std::string> arrived;  // pupils who were not there
    int sessions = 0;                  // periods played since, the whole class
};

Changes changesSince(const Snapshot& before, const std::vector<PupilBrief>& now, int today);

}  // namespace calquino::bilan
