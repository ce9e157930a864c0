// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/watch.h"

#include <algorithm>

#include "bilan/text.h"

namespace calquino::bilan {

int periodsAtLevel(const Pupil& pupil) {
    // Without a level that was read there is nothing to compare the results with.
    if (!pupil.levelRead) return 0;
    const auto& results = pupil.results;
    // Walks back from the end to the start of the last run at the current level. With levels 4, 3,
    // 4, 4 and a pupil at 4, first stops at 2: the older 4 is not part of the run.
    std::size_t first = results.size();
    while (first > 0 && results[first - 1].level == pupil.level) --first;
    // The day from which the periods without a point count: that of the first result of the run,
    // or the day after the last result when the run is empty; every day when there is no result.
    int fromDay = -1;
    // True when fromDay itself is left out, because it belongs to a result at another level.
    bool after = false;
    if (first < results.size()) {
        // Takes the first result of the run whose date reads. If none does, fromDay stays -1 and
        // the periods of every day count.
        for (std::size_t i = first; i < results.size() && fromDay < 0; ++i)
            if (results[i].date) fromDay = dayNumber(*results[i].date);
    } else if (!results.empty()) {
        // The run is empty, so the search goes backwards for the latest date that reads.
        for (std::size_t i = results.size(); i > 0 && fromDay < 0; --i)
            if (results[i - 1].date) fromDay = dayNumber(*results[i - 1].date);
        after = true;
    }
    // Each result of the run counts as one period; the loop below adds those that gave no point.
    int periods = static_cast<int>(results.size() - first);
    for (const SessionDay& day : pupil.sessions)
        if (fromDay < 0 || day.day > fromDay || (!after && day.day == fromDay))
            periods += day.withoutPoint;
    return periods;
}

PupilBrief briefOf(const Pupil& pupil, int row) {
    PupilBrief b;
    b.name = pupil.name;
    b.row = row;
    b.toCheck = pupil.toCheck;
    b.levelRead = pupil.levelRead;
    b.level = pupil.level;
    b.sessions = pupil.sessionCount();
    // Takes the last entry as the latest day, so the sessions must be in order, oldest first.
    // Without any, lastDay keeps its -1.
    if (!pupil.sessions.empty()) b.lastDay = pupil.sessions.back().day;
    b.periodsAtLevel = periodsAtLevel(pupil);
    b.anyPoint = std::any_of(pupil.results.begin(), pupil.results.end(),
                             [](const Result& r) { return r.points > 0; });
    b.hasDetails = !pupil.details.empty();
    b.recent = pupil.sums.recent;
    // Only the state of each sum is kept, not its counts; the groups and lists below work from
    // these states.
    for (std::size_t i = 0; i < kPairCount; ++i) b.states[i] = cellState(pupil.sums.cells[i]);
    return b;
}

std::vector<Reason> watchReasons(const PupilBrief& p, int today, bool classPlayed) {
    const std::string sp(kNbsp);
    // The reasons are pushed in the order of their ranks, and watchList relies on it: it reads the
    // first one as the most urgent.
    std::vector<Reason> out;
    if (!p.toCheck.empty()) out.push_back({0, 0, "fiche à vérifier (" + p.toCheck + ")"});
    // When nobody played lately, as in a holiday, absence says nothing about one pupil, so neither
    // of these reasons is given.
    if (classPlayed) {
        if (p.sessions == 0)
            out.push_back({1, 0, "n'a pas encore joué"});
        else if (p.lastDay >= 0 && today - p.lastDay >= kAbsentDays)
            out.push_back({1, today - p.lastDay,
                           "pas joué depuis " + std::to_string(today - p.lastDay) + " jours"});
    }
    if (!p.anyPoint && p.sessions >= kNoPointPeriods)
        out.push_back({2, p.sessions, plural(p.sessions, "séance", "séances") + ", aucun point"});
    // Without any point, staying at the level says nothing more.
    if (p.anyPoint && p.levelRead && p.level >= 1 && p.level <= kMaxLevel &&
        p.periodsAtLevel >= kStuckPeriods)
        out.push_back({3, p.periodsAtLevel,
                       "niveau " + std::to_string(p.level) + " depuis " +
                           plural(p.periodsAtLevel, "séance", "séances")});
    const int peeking = p.recent.troisRegards;
    // Both conditions must hold. With 20 such answers, 60 right answers in all still give the
    // reason (20 * 3 >= 60) and 61 do not.
    if (peeking >= kPeekingAnswers && peeking * kPeekingShareOfRight >= p.recent.right())
        out.push_back({4, peeking,
                       std::to_string(peeking) + " bonnes réponses sur " +
                           std::to_string(p.recent.right()) + " sans point en 4 semaines" + sp +
                           ": regarde sous les caches 3 fois ou plus"});
    return out;
}

std::vector<Watched> watchList(const std::vector<PupilBrief>& pupils, int today) {
    // A pupil who never played has lastDay -1 and must not count as having played. The limit
    // matches watchReasons: 6 days ago is recent, 7 is absent.
    const bool classPlayed = std::any_of(pupils.begin(), pupils.end(), [&](const PupilBrief& p) {
        return p.lastDay >= 0 && today - p.lastDay < kAbsentDays;
    });
    std::vector<Watched> out;
    for (const PupilBrief& p : pupils) {
        std::vector<Reason> reasons = watchReasons(p, today, classPlayed);
        // Keeps a pointer into pupils, so that vector must outlive the list and not be resized
        // meanwhile. Pupils without a reason are left out, which also lets the sort call front()
        // on each list.
        if (!reasons.empty()) out.push_back({&p, std::move(reasons)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Watched& x, const Watched& y) {
        const Reason &a = x.reasons.front(), &b = y.reasons.front();
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.figure != b.figure) return a.figure > b.figure;
        return x.pupil->row < y.pupil->row;
    });
    return out;
}

int needFamily(int index) {
    const int a = index / kCardValues, b = index % kCardValues;
    // Either term is enough: 5+1 is in this family like 1+5. From here on both terms are 3 to 5.
    if (a <= 2 || b <= 2) return 0;
    // Takes 3+3, 4+4, 5+5, 3+4 and 3+5 with their mirrors, which leaves only 4+5 and 5+4 for the
    // last family.
    if (a == b || a + b == 7 || a + b == 8) return 1;
    return 2;
}

const char* needFamilyTitle(int family) {
    switch (family) {
    case 0: return "Ajouter 0, 1 ou 2";
    case 1: return "Les doubles et les sommes 7 et 8";
    default: return "Les autres sommes (9)";
    }
}

namespace {
bool notKnown(SumState state) {
    // Never and TooFew are not in here: too few answers is not a sign that the pupil does not know
    // the sum.
    return state == SumState::Counts || state == SumState::NotYet;
}
}  // namespace

std::vector<NeedGroup> needGroups(const std::vector<PupilBrief>& pupils) {
    std::array<NeedGroup, kNeedGroups> groups;
    // For each family, how many of its group's pupils do not know each sum.
    std::array<std::array<int, kPairCount>, kNeedGroups> counts{};
    for (int f = 0; f < kNeedGroups; ++f) groups[static_cast<std::size_t>(f)].family = f;
    for (const PupilBrief& p : pupils) {
        std::array<int, kNeedGroups> met{}, unknown{};
        for (int i = 0; i < kPairCount; ++i) {
            const SumState state = p.states[static_cast<std::size_t>(i)];
            // Only sums with enough recent answers are counted as met, so a sum hardly seen
            // changes no share.
            if (!askedByGame(i) || !(state == SumState::Knows || notKnown(state))) continue;
            ++met[static_cast<std::size_t>(needFamily(i))];
            unknown[static_cast<std::size_t>(needFamily(i))] += notKnown(state);
        }
        // kNeedGroups stands for "none yet" in both, as the families are numbered below it.
        int family = kNeedGroups, largest = kNeedGroups;
        for (std::size_t f = 0; f < met.size(); ++f) {
            if (unknown[f] == 0) continue;
            // The first family to reach the share keeps the pupil, even if a later one is worse: 2
            // unknown of 6 met is enough (2 * 3 >= 6), 2 of 7 is not.
            if (family == kNeedGroups && unknown[f] * kNeedShare >= met[f]) family = static_cast<int>(f);
            const auto l = static_cast<std::size_t>(largest);
            // Compares the shares by cross products, without division. 2 of 7 beats 1 of 4, since
            // 2 * 4 > 1 * 7. The comparison is strict, so a tie stays with the more basic family.
            if (largest == kNeedGroups || unknown[f] * met[l] > unknown[l] * met[f])
                largest = static_cast<int>(f);
        }
        if (family == kNeedGroups) family = largest;
        // Still none: the pupil knows every sum met, or has met none.
        if (family == kNeedGroups) continue;
        const auto f = static_cast<std::size_t>(family);
        // The group points into pupils, which must stay in place as long as the groups are used.
        groups[f].pupils.push_back(&p);
        for (int i = 0; i < kPairCount; ++i)
            if (needFamily(i) == family && notKnown(p.states[static_cast<std::size_t>(i)]))
                ++counts[f][static_cast<std::size_t>(i)];
    }
    std::vector<NeedGroup> out;
    for (std::size_t f = 0; f < groups.size(); ++f) {
        if (groups[f].pupils.empty()) continue;
        for (int i = 0; i < kPairCount; ++i)
            if (counts[f][static_cast<std::size_t>(i)] > 0)
                groups[f].sums.push_back({i, counts[f][static_cast<std::size_t>(i)]});
        // The sums were added by index, and the stable sort keeps that order between those with
        // the same number of pupils.
        std::stable_sort(groups[f].sums.begin(), groups[f].sums.end(),
                         [](const auto& x, const auto& y) { return x.second > y.second; });
        out.push_back(std::move(groups[f]));
    }
    return out;
}

std::vector<const PupilBrief*> notKnowing(const std::vector<PupilBrief>& pupils, int index) {
    std::vector<const PupilBrief*> out;
    for (const PupilBrief& p : pupils)
        if (notKnown(p.states[static_cast<std::size_t>(index)])) out.push_back(&p);
    return out;
}

std::vector<int> knownByAll(const std::vector<PupilBrief>& pupils) {
    std::vector<int> out;
    for (int i = 0; i < kPairCount; ++i) {
        if (!askedByGame(i)) continue;
        int knows = 0, met = 0;
        for (const PupilBrief& p : pupils) {
            const SumState s = p.states[static_cast<std::size_t>(i)];
            // A pupil with too few answers counts neither for nor against the sum: with 3 who know
            // it and 10 who hardly met it, the sum is listed.
            met += s == SumState::Knows || notKnown(s);
            knows += s == SumState::Knows;
        }
        // The minimum also keeps out a sum nobody has met, where knows and met would both be 0.
        if (met >= kFewestPupils && knows == met) out.push_back(i);
    }
    return out;
}

}  // namespace calquino::bilan
