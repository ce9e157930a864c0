// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/figures.h"

#include <algorithm>

namespace calquino::bilan {

// Adds the pupils one by one into class totals, then judges each sum from the tallies. add stops
// early for a file that is no pupil; for a pupil it updates levels, sessions and best points, and
// the tallies in sums only when details were read. state, inState and toPractise work from those
// tallies alone, and sumsToPractise filters and ranks them once the pupils are in.
SumState ClassSum::state() const {
    if (met() < kFewestPupils) return met() + tooFew > 0 ? SumState::TooFew : SumState::Never;
    // The weaker state is tested first, with >=, so that it wins ties: 2 knows, 2 counts, 2 notYet
    // gives NotYet.
    if (notYet >= counts && notYet >= knows) return SumState::NotYet;
    if (counts >= knows) return SumState::Counts;
    return SumState::Knows;
}

int ClassSum::inState() const {
    switch (state()) {
    case SumState::Knows: return knows;
    case SumState::Counts: return counts;
    case SumState::NotYet: return notYet;
    case SumState::TooFew: return met();
    case SumState::Never: break;
    }
    return 0;
}

bool toPractise(const ClassSum& sum) {
    // One in three without dividing: 2 to help of 6 met passes (6 >= 6), 2 of 7 does not (6 < 7).
    return sum.toHelp() >= kPractiseFewestPupils && sum.toHelp() * 3 >= sum.met();
}

std::vector<int> sumsToPractise(const std::array<ClassSum, kPairCount>& sums) {
    std::vector<int> order;
    for (int i = 0; i < kPairCount; ++i)
        if (toPractise(sums[static_cast<std::size_t>(i)])) order.push_back(i);
    // Stable, so that sums equal on all three criteria stay in index order.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const ClassSum& a = sums[static_cast<std::size_t>(x)];
        const ClassSum& b = sums[static_cast<std::size_t>(y)];
        if (a.toHelp() != b.toHelp()) return a.toHelp() > b.toHelp();
        // Shares compared by cross-multiplying: with 4 to help in both, 4 of 6 beats 4 of 10, as
        // 40 > 24.
        const long long left = static_cast<long long>(a.toHelp()) * b.met();
        const long long right = static_cast<long long>(b.toHelp()) * a.met();
        if (left != right) return left > right;
        return a.notYet > b.notYet;
    });
    if (order.size() > static_cast<std::size_t>(kPractiseShown)) order.resize(kPractiseShown);
    return order;
}

ClassFigures::ClassFigures(Date day) : today(day) {}

void ClassFigures::add(const Pupil& pupil) {
    if (!pupil.isPupil()) {
        notPupils.push_back({pupil.name, pupil.notPupil});
        return;
    }
    ++pupils;
    // pupils is already raised, so the first pupil gets row 0.
    briefs.push_back(briefOf(pupil, pupils - 1));
    if (!pupil.toCheck.empty()) toCheck.push_back({pupil.name, pupil.toCheck, pupil.whatToDo});
    if (pupil.levelRead && pupil.level >= 1) {
        // Level 11 lands in the last slot and is also counted in aboveEight.
        ++atLevel[static_cast<std::size_t>(std::min(pupil.level, kMaxLevel) - 1)];
        if (pupil.level > kMaxLevel) ++aboveEight;
    } else {
        ++withoutLevel;
    }
    const int day = dayNumber(today);
    const int monday = day - weekDay(today);
    for (const SessionDay& s : pupil.sessions) {
        if (s.day >= monday && s.day < monday + 7) sessionsThisWeek += s.sessions;
        const Date date = dateOfDay(s.day);
        if (date.year == today.year && date.month == today.month) sessionsThisMonth += s.sessions;
    }
    for (const Result& r : pupil.results) bestPoints = std::max(bestPoints, r.points);

    if (!pupil.details.empty()) {
        ++withDetails;
        for (std::size_t i = 0; i < kPairCount; ++i) {
            ClassSum& sum = sums[i];
            switch (cellState(pupil.sums.cells[i])) {
            case SumState::Knows: ++sum.knows; break;
            case SumState::Counts: ++sum.counts; break;
            case SumState::NotYet: ++sum.notYet; break;
            case SumState::TooFew: ++sum.tooFew; break;
            case SumState::Never: break;
            }
        }
    }
}

}  // namespace calquino::bilan
