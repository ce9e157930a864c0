// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the teacher acts on: the pupils to watch, each with the reasons in words and the figure
// behind each, and the groups of need for a workshop. Both are made from a brief of each pupil
// (a few figures and the state of each sum), kept in memory for the whole class while the rows
// go to the spool file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bilan/pupil.h"
#include "bilan/sums.h"

namespace calquino::bilan {

// The thresholds of the watch list, written in the page's legend.
inline constexpr int kAbsentDays = 7;           // not played for this many days while the class played
inline constexpr int kStuckPeriods = 20;        // periods at one level (below level 9)
inline constexpr int kNoPointPeriods = 5;       // periods without any point at all
inline constexpr int kPeekingAnswers = 20;      // right answers after 3 peeks or more, in 4 weeks...
inline constexpr int kPeekingShareOfRight = 3;  // ... and at least one right answer in 3

// What the class page keeps of a pupil.
struct PupilBrief {
    std::string name;
    int row = 0;          // the pupil's number among the rows, from 0
    std::string toCheck;  // why the file needs checking, or empty
    bool levelRead = false;
    std::int32_t level = 0;
    int sessions = 0;         // play periods
    int lastDay = -1;         // day number of the last period whose date reads; -1 none
    int periodsAtLevel = 0;   // periods played at the current level, the last ones
    bool anyPoint = false;    // some result has points
    bool hasDetails = false;  // answers in the detail file
    AnswerSplit recent;       // the answers of the last 4 weeks
    std::array<SumState, kPairCount> states{};
};

PupilBrief briefOf(const Pupil& pupil, int row);

// The periods at the pupil's level: the last results at that level, and the periods without a
// point since the first of them (since the last result when the last result is at another level).
int periodsAtLevel(const Pupil& pupil);

// One reason to watch a pupil. rank: the most urgent first (0 the file to check, 1 not played,
// 2 no point, 3 stuck at a level, 4 peeking); figure: the number behind it.
struct Reason {
    int rank = 0;
    int figure = 0;
    std::string text;  // in French, without the name: "pas joué depuis 14 jours"

    friend bool operator==(const Reason&, const Reason&) = default;
};

// The reasons a pupil is watched, most urgent first; classPlayed: some pupil played in the last
// kAbsentDays days.
std::vector<Reason> watchReasons(const PupilBrief& pupil, int today, bool classPlayed);

struct Watched {
    const PupilBrief* pupil = nullptr;
    std::vector<Reason> reasons;
};

// The pupils to watch: by their most urgent reason, then its figure (larger first), then the
// order of the rows.
std::vector<Watched> watchList(const std::vector<PupilBrief>& pupils, int today);

// The groups of need: the sums are split into families, the most basic first. A pupil goes into
// the group of the first family in which the pupil does not know yet (counts, or gets wrong) at
// least one in kNeedShare of the sums met recently; failing that, into the family with the largest
// such share; a pupil who knows every sum met is in no group.
inline constexpr int kNeedGroups = 3;
inline constexpr int kNeedShare = 3;
inline constexpr std::size_t kGroupSumsShown = 6;  // sums shown for a group
// The family of a sum sumIndex(a, b): 0 adding 0, 1 or 2; 1 the doubles and the sums of 7 or 8;
// 2 the rest.
int needFamily(int index);
const char* needFamilyTitle(int family);

struct NeedGroup {
    int family = 0;
    std::vector<const PupilBrief*> pupils;
    // The family's sums that members of the group do not know yet, with how many of them.
    std::vector<std::pair<int, int>> sums;
};
// The groups that have pupils, in the order of the families.
std::vector<NeedGroup> needGroups(const std::vector<PupilBrief>& pupils);

// The pupils who do not know the sum yet (they count, or get it wrong), in the rows' order.
std::vector<const PupilBrief*> notKnowing(const std::vector<PupilBrief>& pupils, int index);

// The sums every pupil who has enough recent answers to them knows, when at least
// kFewestPupils pupils have.
std::vector<int> knownByAll(const std::vector<PupilBrief>& pupils);

}  // namespace calquino::bilan
