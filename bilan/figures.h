// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of the whole class, added up pupil by pupil: how many pupils, their play periods
// this week and this month, the pupils at each level, how the class answers each sum and which
// sums to practise, and the files of the folder that are not pupils. A plain record: it renders
// nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bilan/pupil.h"
#include "bilan/sums.h"
#include "bilan/watch.h"

namespace calquino::bilan {

// A sum is to practise when at least this many pupils, and at least one in three of the pupils
// with enough recent answers to it, do not know it yet (they count, or get it wrong); at most
// kPractiseShown such sums are listed, those most pupils do not know first.
inline constexpr int kPractiseFewestPupils = 2;
inline constexpr int kPractiseShown = 5;

// How the pupils answer one sum: the pupils in each state of the cell rule.
struct ClassSum {
    int knows = 0, counts = 0, notYet = 0, tooFew = 0;

    int met() const { return knows + counts + notYet; }  // pupils with a state of their own
    int toHelp() const { return counts + notYet; }       // pupils who do not know it yet
    // The state most pupils with enough recent answers show (a tie goes to the weaker); TooFew
    // when fewer than kFewestPupils pupils have enough recent answers but some answered, Never
    // when none did.
    SumState state() const;
    // The pupils in that state.
    int inState() const;
};

// Whether the sum is to practise (see above).
bool toPractise(const ClassSum& sum);

// The sums to practise, at most kPractiseShown of them: the indices sumIndex(a, b), most pupils to
// help first, then the larger share of the pupils who met the sum, then more pupils wrong.
std::vector<int> sumsToPractise(const std::array<ClassSum, kPairCount>& sums);

struct NotPupil {
    std::string name;
    std::string reason;
};

// A pupil whose file needs the teacher.
struct ToCheck {
    std::string name;
    std::string reason;
    std::string whatToDo;
};

struct ClassFigures {
    explicit ClassFigures(Date today);

    void add(const Pupil& pupil);

    Date today;
    int pupils = 0;
    int sessionsThisWeek = 0;  // play periods from Monday to Sunday of today's week
    int sessionsThisMonth = 0;
    std::array<int, kMaxLevel> atLevel{};  // levels 1..8; the last also counts levels above 8
    int aboveEight = 0;                    // of those at 8, the pupils who passed it (level 9 and more)
    int withoutLevel = 0;                  // level 0 or below, or a level line that does not read
    int withDetails = 0;                   // pupils with at least one answer in their detail file
    std::array<ClassSum, kPairCount> sums{};
    std::int32_t bestPoints = 0;  // the best points of the class, 0 when nobody scored
    std::vector<NotPupil> notPupils;
    std::vector<ToCheck> toCheck;    // pupils, counted above
    std::vector<PupilBrief> briefs;  // every pupil, in the rows' order
};

}  // namespace calquino::bilan
