// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/history.h"

#include <cstdio>
#include <map>

#include "bilan/sums.h"

namespace calquino::bilan {

namespace {

// Carries the state of the class from one summary to the next as tab-separated text. snapshotOf
// picks what is kept, formatSnapshot writes it, parseSnapshot reads it back at the next run, and
// changesSince compares it by name with the fresh pupils. The reader drops a pupil's line it
// cannot read; only a missing or bad first line makes it refuse the whole text.
std::string isoDay(int day) {
    const Date d = dateOfDay(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// yyyy-mm-dd as a day number; detailDay reads the same form.
std::optional<int> dayOf(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    return detailDay(text);
}

std::optional<int> whole(std::string_view text) {
    // Nine digits at most, so that the largest value, 999999999, fits an int without overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Empty fields are kept: a line ending in a tab has an empty last field, so a pupil who never
// played still has four. The views point into line's text, which must outlive them.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return out;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

Snapshot snapshotOf(const std::vector<PupilBrief>& pupils, int today) {
    Snapshot s;
    s.day = today;
    for (const PupilBrief& p : pupils) {
        // A tab or a line end in a name would break the four-field lines that parseSnapshot
        // expects.
        if (p.name.find_first_of("\t\r\n") != std::string::npos) continue;
        s.pupils.push_back({p.name, p.levelRead ? std::optional<std::int32_t>(p.level) : std::nullopt,
                            p.sessions, p.lastDay});
    }
    return s;
}

std::string formatSnapshot(const Snapshot& snapshot) {
    std::string out = std::string(kHistoryHeader) + "\t" + isoDay(snapshot.day) + "\n";
    for (const Snapshot::Line& line : snapshot.pupils)
        out += line.name + "\t" + (line.level ? std::to_string(*line.level) : "?") + "\t" +
               std::to_string(line.sessions) + "\t" + (line.lastDay >= 0 ? isoDay(line.lastDay) : "") +
               "\n";
    return out;
}

std::optional<Snapshot> parseSnapshot(std::string_view text) {
    Snapshot s;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) break;  // a torn last line
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::vector<std::string_view> f = fields(line);
        if (first) {
            const std::optional<int> day = f.size() == 2 ? dayOf(f[1]) : std::nullopt;
            if (f[0] != kHistoryHeader || !day) return std::nullopt;
            s.day = *day;
            first = false;
            continue;
        }
        if (f.size() != 4 || f[0].empty()) continue;
        Snapshot::Line l;
        l.name = std::string(f[0]);
        if (f[1] != "?") {
            // whole takes digits only, so the minus sign is set aside and put back: "-2" is read
            // as 2, then negated.
            const bool negative = !f[1].empty() && f[1][0] == '-';
            const std::optional<int> level = whole(negative ? f[1].substr(1) : f[1]);
            if (!level) continue;
            l.level = negative ? -*level : *level;
        }
        const std::optional<int> sessions = whole(f[2]);
        if (!sessions) continue;
        l.sessions = *sessions;
        if (!f[3].empty()) {
            const std::optional<int> day = dayOf(f[3]);
            if (!day) continue;
            l.lastDay = *day;
        }
        s.pupils.push_back(std::move(l));
    }
    if (first) return std::nullopt;
    return s;
}

Changes changesSince(const Snapshot& before, const std::vector<PupilBrief>& now, int today) {
    // Keys and pointers refer to before's own lines, which must not change meanwhile. For a name
    // listed twice, the last line counts.
    std::map<std::string_view, const Snapshot::Line*> old;
    for (const Snapshot::Line& line : before.pupils) old[line.name] = &line;
    Changes c;
    for (const PupilBrief& p : now) {
        const auto found = old.find(p.name);
        if (found == old.end()) {
            c.arrived.push_back(p.name);
            c.sessions += p.sessions;
            if (p.sessions > 0) c.started.push_back(p.name);
            continue;
        }
        const Snapshot::Line& was = *found->second;
        // A count that went down, say from 12 to 9, adds 0 rather than taking 3 from the class.
        c.sessions += std::max(0, p.sessions - was.sessions);
        if (was.sessions == 0 && p.sessions > 0) c.started.push_back(p.name);
        // A gain needs a level that reads on both sides.
        if (was.level && p.levelRead && p.level > *was.level)
            c.levels.push_back({p.name, *was.level, p.level});
        // The pupil must have been active at the previous summary: one already absent then is not
        // announced as stopped again.
        if (was.lastDay >= 0 && before.day - was.lastDay < kAbsentDays &&
            (p.lastDay < 0 || today - p.lastDay >= kAbsentDays))
            c.stopped.push_back(p.name);
    }
    return c;
}

}  // namespace calquino::bilan
