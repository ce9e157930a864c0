// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class summary's pure parts: dates and results, the cell rule, the week, the level bands, the
// play periods, the chart's columns, the class's figures, the text helpers, and the page's rows
// kept in memory when the spool file fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bilan/chart.h"
#include "bilan/dates.h"
#include "bilan/figures.h"
#include "bilan/history.h"
#include "bilan/page.h"
#include "bilan/pupil.h"
#include "bilan/sums.h"
#include "bilan/text.h"
#include "bilan/watch.h"
#include "records/date_text.h"

namespace calquino::bilan {
namespace {

// The dates a text reads as, in order.
std::vector<Date> datesOf(const DateReader& reader, const char* text) {
    // Keeps the order of the readings and drops all but their dates, so one comparison checks
    // which dates were found and which of them comes first.
    std::vector<Date> out;
    for (const Reading& r : reader.readings(text)) out.push_back(r.date);
    return out;
}

TEST(Dates, EveryFormTheGameWrites) {
    // The forms of the short date of the regions, as the C library writes them (their D_FMT).
    const Date dec3{2026, 12, 3}, mar12{2026, 3, 12}, dec15{2026, 12, 15};
    // Two dates mean that the text is ambiguous: "03/12/2026" is 3 December day first and 12 March
    // month first, and the region decides which comes first. An empty list means that the text
    // gives no date at all, for instance 29 February in 2025, which is not a leap year.
    const struct {
        const char* region;
        const char* text;
        std::vector<Date> dates;  // the region's reading first
    } cases[] = {
        {"%d/%m/%Y", "03/12/2026", {dec3, mar12}},
        {"%d/%m/%y", "03/12/26", {dec3, mar12}},      // French (Belgium)
        {"%d. %m. %y", "03. 12. 26", {dec3, mar12}},  // French (Switzerland)
        {"%Y-%m-%d", "2026-12-03", {dec3}},           // French (Canada): year first, then month and day
        {"%m/%d/%Y", "12/03/2026", {dec3, mar12}},    // English (US)
        {"%m/%d/%Y", "12/15/2026", {dec15}},
        {"%d/%m/%Y", "12/15/2026", {dec15}},  // read as month first: the values allow no other
        {"%d.%m.%Y", "15.12.2026", {dec15}},
        {"%e/%m/%Y", " 3/12/2026", {dec3, mar12}},
        {"%D", "12/03/26", {dec3, mar12}},
        {"%Y. %m. %d.", "2026. 12. 03.", {dec3}},
        {"%y-%m-%d",
         "26-12-03",
         {dec3, Date{2003, 12, 26}}},  // a year first in two digits: by the region only
        {"%d/%m/%Y", "3/12/2026", {dec3, mar12}},
        {"%d/%m/%Y", "05/05/2026", {Date{2026, 5, 5}}},
        {"%d/%m/%Y", "2026年12月15日", {dec15}},
        {"%d/%m/%Y", "29/02/2024", {Date{2024, 2, 29}}},
        {"%d/%m/%Y", "29/02/2025", {}},
        {"%d/%m/%Y", "31/04/2026", {}},
        {"%d/%m/%Y", "0/1/2026", {}},
        {"%d/%m/%Y", "123/1/2026", {}},
        {"%d/%m/%Y", "14/12/2025 12", {}},
        {"%d/%m/%Y", "3 déc. 2026", {dec3}},  // a month's name, set by a user in Windows
        {"%d/%m/%Y", "03-Dec-26", {dec3}},
        {"%d/%m/%Y", "mercredi 15 décembre 2026", {dec15}},
        {"%d/%m/%Y", "mer. 03/12/2026", {dec3, mar12}},  // a day's name in front
        {"%d/%m/%Y", "3 déc. 12", {Date{2012, 12, 3}}},
        {"%d/%m/%Y", "3 déc. 2026 12", {}},
        {"%d/%m/%Y", "3 décembre", {}},
        {"%d/%m/%Y", "hier", {}},
        {"%d/%m/%Y", "", {}},
        {"%d/%m/%Y", "14122025", {}},
    };
    // The region belongs to the reader, so each case builds its own; the same text under
    // "%d/%m/%Y" and "%m/%d/%Y" must differ in order, not in the dates found.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " " << c.text);
        EXPECT_EQ(datesOf(DateReader(c.region), c.text), c.dates);
    }
    EXPECT_TRUE(DateReader("%d/%m/%y").regionDayFirst());
    EXPECT_FALSE(DateReader("%m/%d/%Y").regionDayFirst());
    // In the C library %D stands for %m/%d/%y, so the month comes first although the pattern names
    // neither field.
    EXPECT_FALSE(DateReader("%D").regionDayFirst());
}

TEST(Dates, WindowsShortDateForms) {
    // The short date picture of a Windows region, and the text GetDateFormatEx writes with it on
    // 3 December 2026: the summary reads it back by the region's picture.
    const struct {
        const char* picture;
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd/MM/yyyy", "%d/%m/%Y", "03/12/2026"},                 // French (France)
        {"dd-MM-yy", "%d-%m-%y", "03-12-26"},                     // French (Belgium)
        {"dd.MM.yyyy", "%d.%m.%Y", "03.12.2026"},                 // French (Switzerland)
        {"yyyy-MM-dd", "%Y-%m-%d", "2026-12-03"},                 // French (Canada)
        {"M/d/yyyy", "%m/%d/%Y", "12/3/2026"},                    // English (US)
        {"d/M/yy", "%d/%m/%y", "3/12/26"},                        // set by a user
        {"yyyy'年'M'月'd'日'", "%Y年%m月%d日", "2026年12月3日"},  // quoted text
        {"dd'/'MM'/'yyyy gg", "%d/%m/%Y ", "03/12/2026 "},        // the era left out
    };
    // Three steps are checked in a row: the picture becomes a C pattern, a reader is built from
    // that pattern, and the reader's first reading is the day the text was written for. For
    // "M/d/yyyy" that gives "%m/%d/%Y", and "12/3/2026" reads as 3 December, not 12 March.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(windowsDatePattern(c.picture), c.pattern);
        const Readings read = DateReader(windowsDatePattern(c.picture)).readings(c.text);
        // Without a reading, front() below would be undefined, so the test stops here.
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.front().date, (Date{2026, 12, 3}));
    }
    // Two quotes in a row stand for one quote character, and a percent sign has to be doubled so
    // that the C pattern takes it as text and not as the start of a field.
    EXPECT_EQ(windowsDatePattern("dd'' 100%"), "%d' 100%%");
}

// The sources are tried in the order of the test's name. In "the answers before the other dates",
// 15/12/2026 can only be day first and would make the first text 12 March, but an answer played on
// 3 December wins.
TEST(Dates, DayAndMonthFromTheAnswersThePupilsOtherDatesAndTheRegion) {
    const Date dec3{2026, 12, 3}, mar12{2026, 3, 12};
    const DateReader french("%d/%m/%Y"), american("%m/%d/%Y");
    // Gives one Readings for each text, in the order of the texts, also for a text that has no
    // date; the chosen dates are matched to the texts by position.
    const auto read = [](const DateReader& reader, std::vector<const char*> texts) {
        std::vector<Readings> out;
        for (const char* text : texts) out.push_back(reader.readings(text));
        return out;
    };
    const struct {
        const char* what;
        // A reference, so the two readers above have to outlive the table.
        const DateReader& reader;
        std::vector<const char*> texts;
        std::vector<int> played;
        std::optional<Date> first;  // the date chosen for the first text
    } cases[] = {
        {"the region", french, {"12/03/2026"}, {}, mar12},
        {"the region, month first", american, {"12/03/2026"}, {}, dec3},
        {"the answers", french, {"12/03/2026"}, {dayNumber(dec3)}, dec3},
        {"answers on both days: the region",
         french,
         {"12/03/2026"},
         {dayNumber(mar12), dayNumber(dec3)},
         mar12},
        {"the pupil's other dates", french, {"12/03/2026", "12/15/2026", "11/20/2026"}, {}, dec3},
        {"the answers before the other dates",
         american,
         {"12/03/2026", "15/12/2026"},
         {dayNumber(dec3)},
         dec3},
        {"a two-digit year", french, {"12/03/26", "12/15/26"}, {}, dec3},
        {"no date", french, {"le 3"}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> played = c.played;
        // The played days are handed over in ascending order, whatever order a case lists them in.
        std::sort(played.begin(), played.end());
        // In "the pupil's other dates" the region says day first, which would make 12/03/2026 the
        // 12th of March. 12/15 and 11/20 can only be month first, so the first text becomes 3
        // December.
        const auto chosen = chooseDates(read(c.reader, c.texts), played, c.reader.regionDayFirst());
        // One entry for each text, with nullopt where no date reads. The check also keeps front()
        // below from being called on an empty list.
        ASSERT_EQ(chosen.size(), c.texts.size());
        EXPECT_EQ(chosen.front(), c.first);
    }
}

TEST(Dates, DayNumbersAndTheWeek) {
    // Days are counted from 1 January 1970, which is day 0, and go negative before it. Week days
    // run from 0 for Monday to 6 for Sunday: the first day of 1970 was a Thursday, hence 3.
    const struct {
        Date date;
        int day, weekDay;
    } cases[] = {
        {{1970, 1, 1}, 0, 3},      {{2026, 12, 14}, 20801, 0}, {{2026, 12, 20}, 20807, 6},
        {{2024, 2, 29}, 19782, 3}, {{1969, 12, 29}, -3, 0},
    };
    // The conversion is checked in both directions, as dates are turned into day numbers for
    // arithmetic and back into dates for display and comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(dayNumber(c.date), c.day);
        EXPECT_EQ(weekDay(c.date), c.weekDay);
        EXPECT_EQ(dateOfDay(c.day), c.date);
    }
    // A detail line's date gives the same day as the history's date, on every day of four years.
    for (int day = dayNumber({2023, 1, 1}); day < dayNumber({2027, 1, 1}); ++day) {
        const Date d = dateOfDay(day);
        char text[32];
        // The zero padding matters: the reader wants two-digit months and days, as the refusal of
        // "2026-1-10" below shows.
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT09:14:03", d.year, d.month, d.day);
        // ASSERT and not EXPECT, so that a mistake in the calendar stops at the first wrong day
        // instead of reporting up to 1461 of them.
        ASSERT_EQ(detailDay(text), day) << text;
    }
    // A date in the right shape is still refused when its month or day does not exist, here month
    // 13, month 0, day 0, 31 April and 29 February 2026.
    for (const char* bad : {"2026-02-29T09:14:03", "2026-13-01T09:14:03", "2026-00-10T09:14:03",
                            "2026-04-31T09:14:03", "2026-1-10T09:14:03", "1999-01-00T00:00:00"})
        EXPECT_EQ(detailDay(bad), std::nullopt) << bad;
    EXPECT_EQ(detailDay("2024-02-29T09:14:03"), dayNumber({2024, 2, 29}));
    // -1 is a valid day, the one before the count starts, so a failed read has to be told by
    // nullopt and not by a negative number.
    EXPECT_EQ(detailDay("1969-12-31T23:59:59"), -1);
}

// The rows agree with three steps. Fewer than 3 recent answers give TooFew, or Never if there was
// none at any time. Then more than half right without a peek gives Knows. Then at least half
// right, with or without peeks, gives Counts, and less gives NotYet. For example 4 + 2 right of 10
// gives Counts, while 2 + 2 of 10 gives NotYet.
TEST(CellRule, StateFromTheRecentAnswers) {
    // avec: right after 1 or 2 peeks; trois: after 3 or more, which stays "compte encore".
    const struct {
        // The first four numbers count recent answers and "faux" is the wrong ones; "ever" counts
        // the answers of all time and only tells Never from TooFew.
        int sans, avec, trois, faux, ever;
        SumState state;
    } cases[] = {
        {0, 0, 0, 0, 0, SumState::Never},
        {0, 0, 0, 0, 7, SumState::TooFew},  // answered, but nothing in the last 4 weeks
        {2, 0, 0, 0, 2, SumState::TooFew},  // too few answers for a colour
        {2, 0, 0, 0, 12, SumState::TooFew},
        {3, 0, 0, 0, 3, SumState::Knows},
        {2, 1, 0, 0, 3, SumState::Knows},
        {3, 0, 0, 2, 5, SumState::Knows},    // 3 right of 5: knows, not "pas encore"
        {5, 0, 0, 5, 10, SumState::Counts},  // half right without a peek is not more than half
        {1, 2, 0, 0, 3, SumState::Counts},
        {4, 2, 0, 4, 10, SumState::Counts},
        {0, 5, 0, 5, 10, SumState::Counts},
        {1, 0, 0, 2, 3, SumState::NotYet},
        {2, 2, 0, 6, 10, SumState::NotYet},
        {1, 0, 3, 0, 4, SumState::Counts},  // right mostly after 3 peeks: still counts
        {0, 0, 2, 1, 3, SumState::Counts},
        {2, 0, 1, 0, 3, SumState::Knows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sans << " " << c.avec << " " << c.trois << " " << c.faux << " " << c.ever);
        // The cell is filled by position and all its fields are numbers, so a change in their
        // order would still compile and would quietly swap the counts.
        EXPECT_EQ(cellState(SumCell{c.sans, c.avec, c.trois, c.faux, c.ever}), c.state);
    }
}

// Answers of one day all get the same time, so only their place in the list orders them. The tests
// therefore add the answers to one sum from the oldest to the newest.
DetailLine answer(int a, int b, bool right, int peeks, const std::string& day) {
    DetailLine line;
    line.date = day + "T09:00:00";
    line.a = a;
    line.b = b;
    line.juste = right;
    line.regards = peeks;
    return line;
}

TEST(CellRule, GridKeepsTheLastTenAnswersOfTheLastFourWeeks) {
    const int today = dayNumber({2026, 12, 17});
    std::vector<DetailLine> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back(answer(4, 5, false, 0, "2026-12-01"));  // older than the last 10
    // Of these ten right answers the first two have 2 peeks, the third has 3 and the other seven
    // none, which gives the 7, 2, 1, 0 expected below. They push the 20 wrong answers out of the
    // cell, and 7 of 10 without a peek is Knows.
    for (int i = 0; i < 10; ++i)
        lines.push_back(answer(4, 5, true, i < 2 ? 2 : i < 3 ? 3 : 0, "2026-12-16"));
    for (int i = 0; i < 6; ++i)
        lines.push_back(answer(1, 1, false, 0, "2026-11-19"));  // 28 days ago: too old
    for (int i = 0; i < 3; ++i)
        lines.push_back(answer(1, 1, true, 0, "2026-11-20"));  // 27 days ago: recent
    lines.push_back(answer(2, 3, true, 0, "2026-12-17"));
    // Two limits work together: a cell takes at most ten answers and none older than 27 days
    // before today, while "ever" counts them all. For 1+1 that leaves 3 recent answers of 9; for
    // 4+5 it leaves 10 of 30.
    const SumGrid grid = sumGrid(lines, today);
    const struct {
        int a, b;
        SumCell cell;
        SumState state;
    } cases[] = {
        {4, 5, {7, 2, 1, 0, 30}, SumState::Knows},
        {1, 1, {3, 0, 0, 0, 9}, SumState::Knows},
        {2, 3, {1, 0, 0, 0, 1}, SumState::TooFew},
        {0, 0, {0, 0, 0, 0, 0}, SumState::Never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "+" << c.b);
        const SumCell& got = grid.at(c.a, c.b);
        // The five counts are compared as one vector, so a failure prints them all side by side.
        EXPECT_EQ((std::vector{got.sansRegard, got.peuRegards, got.troisRegards, got.faux, got.ever}),
                  (std::vector{c.cell.sansRegard, c.cell.peuRegards, c.cell.troisRegards, c.cell.faux,
                               c.cell.ever}));
        EXPECT_EQ(cellState(got), c.state);
    }
    // Every answer of the last 4 weeks, told apart by peeks, the 20 wrong ones past the last 10
    // too; the 6 of 2026-11-19 are older.
    EXPECT_EQ(grid.recent, (AnswerSplit{7 + 3 + 1, 2, 1, 20}));
}

// A band has one flag for each sum a+b with a and b from 0 to 5, at index a*6+b, so 4+5 is at 29.
// The table checks the size of each band and a few of its members, not the full contents. Levels 8
// and 9 have equally many sums, and a level of 0 or below has none.
TEST(LevelBands, TheSumsOfEachLevel) {
    const struct {
        int level, sums;
        std::vector<std::pair<int, int>> some;
    } cases[] = {
        {1, 7, {{1, 0}, {1, 2}}},
        {2, 8, {{2, 0}, {2, 2}}},
        {3, 13, {{1, 2}, {2, 3}}},
        {7, 15, {{0, 5}, {4, 5}}},
        {8, 31, {{2, 0}, {4, 5}}},
        {9, 31, {{2, 0}, {4, 5}}},
        {0, 0, {}},
        {-4, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const std::array<bool, 36> band = levelBand(c.level);
        int count = 0;
        // A bool adds 0 or 1, so this counts the flags that are set.
        for (bool in : band) count += in;
        EXPECT_EQ(count, c.sums);
        for (auto [a, b] : c.some)
            EXPECT_TRUE(band[static_cast<std::size_t>(a * 6 + b)]) << a << "+" << b;
    }
    EXPECT_FALSE(levelBand(1)[0]);  // 0+0 is in no band
}

TEST(Sessions, PeriodsFromTheHistoryAndFromTheAnswers) {
    // Only the date and time are set; the sums, peeks and results of the answers keep their
    // defaults, because these cases differ in time alone.
    const auto at = [](const std::string& dateTime) {
        DetailLine line;
        line.date = dateTime;
        return line;
    };
    const int dec14 = dayNumber({2026, 12, 14}), dec15 = dec14 + 1, dec16 = dec14 + 2;
    const Result r14{Date{2026, 12, 14}, 1, 12}, r16{Date{2026, 12, 16}, 2, 3},
        undated{std::nullopt, 2, 5};
    // A SessionDay holds the day, its periods and how many of these brought no point. Answers 90
    // seconds apart belong to one period, while one 100 seconds after the first opens another.
    const struct {
        const char* what;
        std::vector<Result> results;
        std::vector<DetailLine> answers;
        std::vector<SessionDay> days;
    } cases[] = {
        {"history only", {r14, r16}, {}, {{dec14, 1, 0}, {dec16, 1, 0}}},
        {"a result whose date does not read", {undated, r14}, {}, {{dec14, 1, 0}}},
        {"answers of a scored period",
         {r14},
         {at("2026-12-14T09:00:00"), at("2026-12-14T09:01:30")},
         {{dec14, 1, 0}}},
        {"a period without a point",
         {r14},
         {at("2026-12-14T09:00:00"), at("2026-12-15T10:00:00"), at("2026-12-15T10:01:00")},
         {{dec14, 1, 0}, {dec15, 1, 1}}},
        {"two periods the same day, one scored",
         {r14},
         {at("2026-12-14T09:00:00"), at("2026-12-14T09:01:40"), at("2026-12-14T09:01:41")},
         {{dec14, 2, 1}}},
        {"more history lines than periods seen",
         {r14, r14, r14},
         {at("2026-12-14T09:00:00")},
         {{dec14, 3, 0}}},
    };
    // The rows fit one rule for a day: the periods are the larger of the history lines and the
    // periods seen in the answers, and those without a point are the seen ones beyond the lines.
    // Two seen and one line give {2, 1}; one seen and three lines give {3, 0}. A result without a
    // date counts for no day.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sessionDays(c.results, c.answers), c.days);
    }
}

// All results share one day and level 1, so only the points and their order matter to the tests
// that use them.
std::vector<Result> pointsOf(const std::vector<int>& points) {
    std::vector<Result> out;
    for (const int p : points) out.push_back({Date{2026, 1, 1}, 1, p});
    return out;
}

// Results on the days given as days before 17 December 2026 (-1: undated, below: after that day).
std::vector<Result> resultsOn(const std::vector<std::pair<int, int>>& daysAndPoints,
                              const std::vector<int>& levels = {}) {
    const int today = dayNumber({2026, 12, 17});
    std::vector<Result> out;
    for (std::size_t i = 0; i < daysAndPoints.size(); ++i) {
        // When levels are given there must be one for each pair, as they are read by the same
        // index without a check.
        const auto [back, points] = daysAndPoints[i];
        // Exactly -1 means undated, so a day after today starts at -2, which gives 19 December. A
        // plain -1 can't stand for tomorrow.
        out.push_back({back == -1 ? std::nullopt : std::optional(dateOfDay(today - back)),
                       levels.empty() ? 1 : levels[i], points});
    }
    return out;
}

TEST(Chart, ColumnsOnTheDays) {
    const int today = dayNumber({2026, 12, 17});
    const struct {
        const char* what;
        std::vector<Result> results;
        int days;
        // A column holds its day counted from today (0 or negative), then the first, lowest,
        // highest and last points, and the level of the last result.
        std::vector<ChartColumn> columns;
    } cases[] = {
        {"none", {}, 1, {}},
        {"one today", resultsOn({{0, 7}}), 1, {{0, 7, 7, 7, 7, 1}}},
        {"a gap of two weeks stays one",
         resultsOn({{20, 3}, {20, 5}, {19, 4}, {5, 9}}),
         1,
         {{-20, 3, 3, 5, 5, 1}, {-19, 4, 4, 4, 4, 1}, {-5, 9, 9, 9, 9, 1}}},
        {"undated left out, after today on today",
         resultsOn({{-1, 3}, {-2, 4}}),
         1,
         {{0, 4, 4, 4, 4, 1}}},
        {"out of order: by day, the file's order within a day",
         resultsOn({{1, 6}, {3, 2}, {1, 8}, {3, 1}}, {2, 1, 3, 1}),
         1,
         {{-3, 2, 1, 2, 1, 1}, {-1, 6, 6, 8, 8, 3}}},
        {"a week a column, counted back from today: first, lowest, highest, last and the last level",
         resultsOn({{13, 5}, {9, 9}, {8, 1}, {7, 4}, {1, 6}}, {1, 1, 1, 2, 2}),
         7,
         {{-7, 5, 1, 9, 4, 2}, {0, 6, 6, 6, 6, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With 7 days to a column, the results 7 to 13 days back fall in the column at -7 and
        // those 0 to 6 days back in the column at 0. Points 5, 9, 1, 4 give first 5, lowest 1,
        // highest 9, last 4. Weeks are counted back from today, so the newest column is a full one
        // whatever the week day.
        EXPECT_EQ(columnsByDay(c.results, today, c.days), c.columns);
    }
    // At most one column per pixel: a long history takes the days it must into a column.
    const std::pair<int, int> spans[] = {{0, 1}, {239, 1}, {240, 2}, {479, 2}, {480, 3}, {1570, 7}};
    // Both ends count, so 239 days back are 240 days and still fit one a column, while 240 back
    // are 241 days and need two. For 1570 back, 1571 / 240 is rounded up to 7.
    for (auto [back, days] : spans) EXPECT_EQ(daysPerColumn(today - back, today, 240), days) << back;
    std::vector<std::pair<int, int>> daily;
    for (int back = 1000; back >= 0; --back) daily.push_back({back, back % 23});
    const int days = daysPerColumn(today - 1000, today, 240);
    // 1001 days at 5 a column make 201 columns. Rounding the days down to 4 would give 251, more
    // than the 240 allowed.
    EXPECT_LE(columnsByDay(resultsOn(daily), today, days).size(), 240u);
}

// The strings are SVG path data, in which y grows downwards; points are therefore negative
// heights, and after the first move the steps are relative. A dot is a line of length zero ("h0").
TEST(Chart, LineDotsAndScale) {
    const struct {
        const char* what;
        std::vector<ChartColumn> columns;
        int gap;
        std::string line, dots;
    } cases[] = {
        {"one stroke a column, entered nearer the line",
         {{0, 5, 1, 9, 4, 1}, {2, 6, 6, 6, 6, 1}, {3, 2, 2, 8, 8, 1}},
         7,
         "M0-9v8l2-5l1-2v6",
         ""},
        {"a single period: a dot", {{-3, 0, 0, 0, 0, 1}}, 7, "", "M-3 0h0"},
        {"a single day of several periods: its stroke", {{-3, 2, 1, 4, 4, 1}}, 7, "M-3-1v-3", ""},
        {"more than the gap apart: the line breaks, the lone period a dot",
         {{-30, 5, 5, 5, 5, 1},
          {-29, 6, 6, 6, 6, 1},
          {-20, 4, 4, 4, 4, 1},
          {-5, 7, 7, 7, 7, 1},
          {-4, 8, 8, 8, 8, 1}},
         7,
         "M-30-5l1-1m24-1l1-1",
         "M-20-4h0"},
        {"the gap is the days apart, not the columns",
         {{-30, 5, 5, 5, 5, 1}, {-23, 6, 6, 6, 6, 1}},
         7,
         "M-30-5l7-1",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first case the pen starts at 9 on day 0 and goes down 8 to 1, then to 6 on day 2.
        // Day 3 runs from 2 to 8 and is entered at 8, the end nearer to 6, and drawn down to 2:
        // "l1-2v6". Where the line breaks, "m24-1" jumps from day -29 to day -5, over the lone
        // period, which goes into the dots instead. Days exactly 7 apart are still joined.
        const ChartLine line = chartLine(c.columns, c.gap);
        EXPECT_EQ(line.line, c.line);
        EXPECT_EQ(line.dots, c.dots);
    }
    // The top of the scale is the best points rounded up to a multiple of ten, and at least 20, so
    // that low, zero or negative points still get a scale with some height. 20 itself stays at 20
    // and 21 goes to 30.
    const std::pair<int, int> tops[] = {{0, 20}, {10, 20}, {20, 20}, {21, 30}, {38, 40}, {-3, 20}};
    for (auto [best, top] : tops) EXPECT_EQ(chartTop(best), top) << best;
    // The Mondays: a week apart on a short axis, a whole number of weeks and about eight on a long.
    const int thursday = dayNumber({2026, 12, 17});
    // The axis starts on Saturday 5 December, so its Mondays are the 7th and the 14th.
    EXPECT_EQ(axisMondays(thursday - 12, thursday), (std::vector<int>{thursday - 10, thursday - 3}));
    // 1570 days hold more than 220 Mondays, so this fails unless the axis skips weeks.
    EXPECT_LE(axisMondays(thursday - 1570, thursday).size(), 9u);
}

// The four numbers of a ClassSum are the pupils who know the sum, count on it, do not know it yet,
// and have too few recent answers. The last are left out of every share.
TEST(ClassSums, StateOfTheClassAndTheSumsToPractise) {
    const struct {
        ClassSum sum;
        SumState state;
        int inState;
        bool practise;
    } cases[] = {
        // Fewer than 3 pupils with enough recent answers: the cell takes none of their states,
        // and its number is how many have.
        {{0, 0, 0, 0}, SumState::Never, 0, false},   {{0, 0, 0, 4}, SumState::TooFew, 0, false},
        {{1, 1, 0, 5}, SumState::TooFew, 2, false},  {{2, 0, 0, 0}, SumState::TooFew, 2, false},
        {{12, 5, 3, 1}, SumState::Knows, 12, true},   // 8 of 20 do not know it: more than a third
        {{14, 5, 1, 0}, SumState::Knows, 14, false},  // 6 of 20: less than a third
        {{2, 1, 0, 0}, SumState::Knows, 2, false},    // one pupil is not enough
        {{1, 1, 1, 0}, SumState::NotYet, 1, true},    // a tie goes to the weaker
        {{3, 4, 0, 0}, SumState::Counts, 4, true},   {{0, 0, 2, 9}, SumState::TooFew, 2, true},
        {{0, 0, 3, 9}, SumState::NotYet, 3, true},
    };
    // The state and the advice to practise are separate answers. With {0, 0, 2, 9} only two pupils
    // have enough answers, so the cell gets no state of theirs, yet both fail and the sum is to
    // practise. That takes at least two such pupils and more than a third: 8 of 20 qualifies, 6 of
    // 20 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum.knows << " " << c.sum.counts << " " << c.sum.notYet);
        EXPECT_EQ(c.sum.state(), c.state);
        EXPECT_EQ(c.sum.inState(), c.inState);
        EXPECT_EQ(toPractise(c.sum), c.practise);
    }

    // The sums not set below have no pupils and must not be listed.
    std::array<ClassSum, 36> sums{};
    sums[1] = {2, 3, 1, 0};  // 4 of 6
    sums[2] = {0, 2, 2, 0};  // 4 of 4: the larger share first
    sums[3] = {0, 9, 0, 0};  // 9
    sums[4] = {0, 2, 0, 0};  // 2 of 2
    sums[5] = {0, 1, 1, 0};  // 2 of 2, more wrong
    sums[6] = {1, 1, 1, 0};  // 2 of 3
    sums[7] = {9, 1, 0, 0};  // 1 of 10: not listed
    // The order is by number of pupils who do not know the sum, then by their share, then by how
    // many are not there yet. Sums 4, 5 and 6 all have two pupils: 5 comes before 4 for its wrong
    // answers, and 6, with 2 of 3, would be the sixth and falls off a list of five.
    EXPECT_EQ(sumsToPractise(sums), (std::vector<int>{3, 2, 1, 5, 4}));
}

TEST(ClassSums, FiguresOfTheClass) {
    // The week and the month are both taken from this date and not from the clock, which keeps the
    // counts below the same on any day the test runs.
    ClassFigures figures({2026, 12, 17});  // a Thursday
    Pupil lou;
    lou.name = "Lou";
    lou.level = 9;
    lou.levelRead = true;
    lou.results = pointsOf({4, 14});
    const int today = dayNumber({2026, 12, 17});
    // Four days back is Sunday 13 December: its two periods belong to this month but not to this
    // week, which makes the week 1 + 2 = 3 and the month 2 + 1 + 2 = 5.
    lou.sessions = {{today - 20, 1, 0}, {today - 4, 2, 1}, {today - 3, 1, 0}, {today, 2, 0}};
    Pupil backup;
    backup.name = "Lou~";
    backup.notPupil = "copie de sauvegarde d'un éditeur de texte";
    Pupil zero;
    zero.name = "Zéro";
    zero.levelRead = true;
    Pupil damaged;  // a level line that does not read: a pupil all the same
    damaged.name = "Abîmé";
    damaged.toCheck = "niveau illisible";
    figures.add(lou);
    figures.add(damaged);
    figures.add(backup);
    figures.add(zero);
    // The backup copy is kept in a list of its own and adds to none of the class's numbers; the
    // pupil with the damaged level line counts.
    EXPECT_EQ(figures.pupils, 3);
    EXPECT_EQ(figures.sessionsThisWeek, 3);   // from Monday 14th
    EXPECT_EQ(figures.sessionsThisMonth, 5);  // the 27th of November is not this month
    // Level 9 counts at the last level, index 7, and again among those above eight, so the two
    // figures overlap and must not be added up.
    EXPECT_EQ(figures.atLevel[7], 1);
    EXPECT_EQ(figures.aboveEight, 1);
    // Zéro, who was given no level, and Abîmé, whose level does not read.
    EXPECT_EQ(figures.withoutLevel, 2);
    ASSERT_EQ(figures.toCheck.size(), 1u);
    EXPECT_EQ(figures.toCheck[0].name, "Abîmé");
    EXPECT_EQ(figures.bestPoints, 14);
    ASSERT_EQ(figures.notPupils.size(), 1u);
    EXPECT_EQ(figures.notPupils[0].name, "Lou~");
}

// A pupil of the watch list's cases: played last on lastDay (-1: never), sessions periods.
PupilBrief brief(const std::string& name, int sessions, int lastDay) {
    PupilBrief p;
    p.name = name;
    p.levelRead = true;
    p.level = 2;
    p.sessions = sessions;
    p.lastDay = lastDay;
    // A pupil with periods is taken to have scored; the cases about pupils without a point clear
    // this flag themselves.
    p.anyPoint = sessions > 0;
    return p;
}

// A Reason holds a rank, where lower is more urgent, the number it rests on and the sentence shown
// to the teacher. The pairs of cases mark out the thresholds: 7 days away is reported and 6 is
// not, 27 periods at a level and not 19, 19 periods without a point and not 4.
TEST(WatchList, ReasonsAndTheirThresholds) {
    // Any day number will do, as only the distance to lastDay counts here.
    const int today = 1000;
    // The pupil is taken by value, so each row changes its own copy and can stand in the table as
    // one expression.
    const auto with = [](PupilBrief p, auto change) {
        change(p);
        return p;
    };
    const struct {
        PupilBrief pupil;
        bool classPlayed;
        std::vector<Reason> reasons;
    } cases[] = {
        {brief("Lou", 30, today), true, {}},
        {brief("Jean", 12, today - 14), true, {{1, 14, "pas joué depuis 14 jours"}}},
        {brief("Jean", 12, today - 7), true, {{1, 7, "pas joué depuis 7 jours"}}},
        {brief("Jean", 12, today - 6), true, {}},
        {brief("Jean", 12, today - 14), false, {}},  // nobody played: the holidays
        {brief("Nina", 0, -1), true, {{1, 0, "n'a pas encore joué"}}},
        {with(brief("Enzo", 40, today), [](PupilBrief& p) { p.level = 1, p.periodsAtLevel = 27; }),
         true,
         {{3, 27, "niveau 1 depuis 27 séances"}}},
        {with(brief("Enzo", 40, today), [](PupilBrief& p) { p.periodsAtLevel = 19; }), true, {}},
        {with(brief("Max", 40, today), [](PupilBrief& p) { p.level = 9, p.periodsAtLevel = 40; }),
         true,
         {}},  // level 8 passed: nothing more to gain
        {with(brief("Timéo", 19, today), [](PupilBrief& p) { p.anyPoint = false; }),
         true,
         {{2, 19, "19 séances, aucun point"}}},
        {with(brief("Timéo", 4, today), [](PupilBrief& p) { p.anyPoint = false; }), true, {}},
        {with(brief("Chloé", 30, today),
              [](PupilBrief& p) {
                  // 100 + 20 + 134 right answers make the 254 of the sentence; the 10 wrong ones
                  // are left out of it. The 134 got with three peeks or more are over half.
                  p.recent = {100, 20, 134, 10};
              }),
         true,
         {{4, 134,
           "134 bonnes réponses sur 254 sans point en 4 semaines\u00A0: regarde sous les caches 3 fois ou plus"}}},
        {with(brief("Chloé", 30, today),
              [](PupilBrief& p) {
                  // 19 of 139 right answers came after three peeks or more, too small a part to
                  // report.
                  p.recent = {100, 20, 19, 0};
              }),
         true,
         {}},
        {with(brief("Chloé", 30, today),
              [](PupilBrief& p) {
                  p.recent = {200, 20, 30, 0};
              }),
         true,
         {}},  // 30 of 250 right answers: peeks now and then
        {with(brief("Abîmé", 0, -1), [](PupilBrief& p) { p.toCheck = "la fiche est vide"; }),
         true,
         {{0, 0, "fiche à vérifier (la fiche est vide)"}, {1, 0, "n'a pas encore joué"}}},
        // Without any point, staying at the level says nothing more.
        {with(brief("Tout", 25, today - 9),
              [](PupilBrief& p) { p.anyPoint = false, p.periodsAtLevel = 25; }),
         true,
         {{1, 9, "pas joué depuis 9 jours"}, {2, 25, "25 séances, aucun point"}}},
        {with(brief("Tout", 25, today - 9), [](PupilBrief& p) { p.periodsAtLevel = 25; }),
         true,
         {{1, 9, "pas joué depuis 9 jours"}, {3, 25, "niveau 2 depuis 25 séances"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pupil.name);
        // The whole list is compared, so the order of the reasons counts too, and a reason that
        // replaces another must leave no trace: "Tout" gets the missing points or the long stay at
        // a level, never both.
        EXPECT_EQ(watchReasons(c.pupil, today, c.classPlayed), c.reasons);
    }
}

TEST(WatchList, MostUrgentFirstAndOnlyWhenTheClassPlayed) {
    const int today = 1000;
    std::vector<PupilBrief> pupils = {brief("Adam", 10, today - 8), brief("Lou", 10, today),
                                      brief("Zoé", 10, today - 30), brief("Inès", 30, today)};
    // Inès played today, so the long stay at her level is her only reason. It ranks below an
    // absence, which puts her after Zoé and Adam in the list.
    pupils[3].periodsAtLevel = 30;
    // The row is the pupil's place in the class, which brief() does not set.
    for (std::size_t i = 0; i < pupils.size(); ++i) pupils[i].row = static_cast<int>(i);
    std::vector<std::string> names;
    // An entry points into the vector of pupils, which therefore has to stay in place while the
    // list is in use; only the names are copied out.
    for (const Watched& w : watchList(pupils, today)) names.push_back(w.pupil->name);
    // Lou, who played today and has no other reason, does not appear. Between the two absences the
    // longer comes first: 30 days before 8.
    EXPECT_EQ(names, (std::vector<std::string>{"Zoé", "Adam", "Inès"}));
    // Now the latest play of anyone is 7 days back. Lou and Inès would reach the limit for an
    // absence themselves, but that reason is dropped for the whole class, and only the stay at a
    // level is left.
    pupils[1].lastDay = pupils[3].lastDay = today - 7;  // nobody played this week: nobody is missing
    names.clear();
    for (const Watched& w : watchList(pupils, today)) names.push_back(w.pupil->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Inès"}));
}

TEST(WatchList, PeriodsAtTheCurrentLevel) {
    const int today = dayNumber({2026, 12, 17});
    const auto pupilOf = [&](std::int32_t level, std::vector<std::pair<int, int>> levelAndDay,
                             std::vector<SessionDay> sessions) {
        Pupil p;
        p.levelRead = true;
        p.level = level;
        // The pairs are a level and a number of days back, listed from the oldest to the newest as
        // in a player file. Each result has 3 points, so it is a scored period.
        for (auto [l, day] : levelAndDay) p.results.push_back({dateOfDay(today - day), l, 3});
        p.sessions = std::move(sessions);
        return p;
    };
    const struct {
        const char* what;
        Pupil pupil;
        int periods;
    } cases[] = {
        {"no result: every period", pupilOf(1, {}, {{today - 3, 4, 4}, {today, 2, 2}}), 6},
        {"the last results at the level, and the periods without a point since",
         pupilOf(2, {{1, 9}, {2, 5}, {2, 2}}, {{today - 9, 1, 0}, {today - 5, 3, 2}, {today - 2, 1, 0}}),
         2 + 2},
        {"just moved up: only the periods after the last result",
         pupilOf(3, {{1, 9}, {2, 5}}, {{today - 9, 1, 0}, {today - 5, 2, 1}, {today, 3, 3}}), 3},
        {"a level that does not read",
         [&] {
             // The pupil is made in a lambda called on the spot, because the table needs one
             // expression and pupilOf always marks the level as read.
             Pupil p = pupilOf(2, {{2, 1}}, {{today - 1, 1, 0}});
             p.levelRead = false;
             return p;
         }(),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the second case the two results at level 2 are joined by the two periods without a
        // point on the day the level was reached. In the third no result is at level 3 yet, so
        // only today's three periods count; the one without a point on the day of the last result
        // is left with the old level.
        EXPECT_EQ(periodsAtLevel(c.pupil), c.periods);
    }
}

TEST(Weeks, PeriodsAndMinutesOfEveryWeekGapsIncluded) {
    // Weeks are named by their Monday, and the summary's day is a Thursday, so the current week is
    // still running.
    const int thursday = dayNumber({2026, 12, 17}), monday = thursday - 3;
    const struct {
        const char* what;
        std::vector<SessionDay> days;
        std::vector<WeekPlay> weeks;
    } cases[] = {
        {"never played", {}, {}},
        {"started this week", {{monday + 1, 2, 0}}, {{monday, 2, 3}}},
        {"a gap of two weeks, and Sunday in its own week",
         {{monday - 28, 1, 0}, {monday - 22, 3, 1}, {monday, 1, 0}, {thursday, 5, 0}},
         {{monday - 28, 4, 7},
          {monday - 21, 0, 0},
          {monday - 14, 0, 0},
          {monday - 7, 0, 0},
          {monday, 6, 10}}},
        {"stopped three weeks ago",
         {{monday - 21, 9, 0}},
         {{monday - 21, 9, 15}, {monday - 14, 0, 0}, {monday - 7, 0, 0}, {monday, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Weeks run without a hole from the first one played to the current one, so a pupil who
        // stopped shows zeros up to today, while one who never played has no weeks at all. Day
        // monday - 22 is the Sunday that ends the week of monday - 28: 1 + 3 periods are 400
        // seconds, 7 minutes when rounded.
        EXPECT_EQ(weeklyPlay(c.days, thursday), c.weeks);
    }
    // Seconds are rounded to the nearest minute after the periods are added up; rounding each
    // period first would turn three of them into 6 minutes and not 5.
    EXPECT_EQ(minutesOf(1), 2);  // 100 s
    EXPECT_EQ(minutesOf(3), 5);  // 300 s
}

TEST(History, TheFileReadBackAndWhatChangedSince) {
    const int before = dayNumber({2026, 12, 10}), today = before + 7;
    const auto pupil = [](const char* name, std::int32_t level, int sessions, int lastDay) {
        PupilBrief p;
        p.name = name;
        // Level 0 stands in these cases for a level that could not be read, which the file shows
        // as "?".
        p.levelRead = level > 0;
        p.level = level;
        p.sessions = sessions;
        p.lastDay = lastDay;
        return p;
    };
    std::vector<PupilBrief> then = {pupil("Adam", 2, 10, before), pupil("Lou", 1, 0, -1),
                                    pupil("Zoé", 3, 8, before - 2), pupil("Abîmé", 0, 4, before - 30),
                                    pupil("Tab\tbé", 1, 1, before)};
    // The snapshot is taken a week before the day it is compared with, and goes through text and
    // back as it would between two runs.
    const Snapshot snapshot = snapshotOf(then, before);
    const std::string text = formatSnapshot(snapshot);
    // After a heading with the date come one line for each pupil and four fields parted by tabs:
    // name, level, periods and last day. The last field is empty, but its tab is kept, for a pupil
    // who has not played.
    EXPECT_EQ(text,
              "calquino bilan\t2026-12-10\nAdam\t2\t10\t2026-12-10\nLou\t1\t0\t\nZoé\t3\t8\t2026-12-08\n"
              "Abîmé\t?\t4\t2026-11-10\n");  // a name with a tab is left out
    // This equality also needs the name with a tab to be missing from the snapshot itself, not
    // just from the text, since it could not be read back.
    EXPECT_EQ(parseSnapshot(text), snapshot);
    const struct {
        const char* text;
        bool reads;
        std::size_t pupils;
    } files[] = {
        {"", false, 0},
        {"<html>\n", false, 0},
        {"calquino bilan\t2026-13-10\n", false, 0},
        {"calquino bilan\t2026-12-10\n", true, 0},
        {"calquino bilan\t2026-12-10\nAdam\tdeux\t1\t\nLou\t1\t2\t2026-12-01\nZoé\t1\t2", true,
         1},  // torn
        {"calquino bilan\t2026-12-10\nAdam\t-1\t1\t\n", true, 1},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.text);
        // A wrong heading or an impossible date rejects the file, while a bad line loses only its
        // own pupil. In the torn file Adam's level is a word and Zoé's line breaks off before its
        // end, so Lou alone is left.
        const std::optional<Snapshot> read = parseSnapshot(f.text);
        EXPECT_EQ(read.has_value(), f.reads);
        if (read) {
            EXPECT_EQ(read->pupils.size(), f.pupils);
        }
    }

    // A week later: Adam moved up and played, Lou started, Zoé stopped, Nina arrived.
    const std::vector<PupilBrief> now = {pupil("Adam", 4, 13, today), pupil("Lou", 1, 2, today - 1),
                                         pupil("Zoé", 3, 8, before - 2),
                                         pupil("Abîmé", 0, 4, before - 30), pupil("Nina", 1, 1, today)};
    // Abîmé is in none of the lists: the level reads on neither day, and the last play was already
    // 30 days old at the snapshot, so stopping is no news.
    const Changes c = changesSince(snapshot, now, today);
    EXPECT_EQ(c.levels, (std::vector<Changes::Level>{{"Adam", 2, 4}}));
    // Nina is new and has played, so she appears here and among the arrivals.
    EXPECT_EQ(c.started, (std::vector<std::string>{"Lou", "Nina"}));
    EXPECT_EQ(c.stopped, (std::vector<std::string>{"Zoé"}));
    EXPECT_EQ(c.arrived, (std::vector<std::string>{"Nina"}));
    // Adam went from 10 to 13 periods and Lou from 0 to 2; Nina's one counts in full, as she was
    // not in the snapshot.
    EXPECT_EQ(c.sessions, 3 + 2 + 1);
    // The same day again: nobody stopped, nothing played.
    const Changes same = changesSince(snapshotOf(now, today), now, today);
    // Compared with a snapshot of the same day, Zoé's absence is already known and must not be
    // reported a second time.
    EXPECT_TRUE(same.stopped.empty() && same.levels.empty() && same.started.empty());
    EXPECT_EQ(same.sessions, 0);
}

TEST(NeedGroups, EachPupilInTheGroupOfTheMostBasicSumItStillCountsOn) {
    // The families: adding 0, 1 or 2; the doubles and the sums of 7 or 8; the rest.
    const struct {
        int a, b, family;
    } families[] = {{0, 5, 0}, {5, 2, 0}, {2, 2, 0}, {3, 3, 1}, {3, 4, 1},
                    {5, 3, 1}, {4, 4, 1}, {4, 5, 2}, {5, 4, 2}};
    // The smaller number decides first: with 0, 1 or 2 in it a sum is in family 0, even 2+2, which
    // is also a double. The order of the two numbers makes no difference, as 4+5 and 5+4 show.
    for (const auto& f : families) EXPECT_EQ(needFamily(f.a * 6 + f.b), f.family) << f.a << "+" << f.b;

    // All sums start as known, so a case names only those that differ and every share can be
    // counted from the row itself.
    const auto pupil = [](const char* name, std::vector<std::pair<int, SumState>> states) {
        PupilBrief p;
        p.name = name;
        p.states.fill(SumState::Knows);
        for (auto [i, s] : states) p.states[static_cast<std::size_t>(i)] = s;
        return p;
    };
    std::vector<std::pair<int, SumState>> basics;  // 9 of the 26 sums of the first family
    // Indexes 1 to 5 are 0+1 to 0+5 and 6 to 9 are 1+0 to 1+3, all of them in the first family.
    for (int i = 1; i <= 9; ++i) basics.push_back({i, SumState::Counts});
    const std::vector<PupilBrief> pupils = {
        // 1 of 26 in the first family is not enough; 1 of the 2 of the last is
        pupil("Adam", {{1 * 6 + 2, SumState::Counts}, {4 * 6 + 5, SumState::NotYet}}),
        pupil("Léo", basics),
        pupil("Lou", {{3 * 6 + 4, SumState::Counts}, {4 * 6 + 4, SumState::Counts}}),  // 2 of 6
        pupil("Zoé", {}),  // knows everything: in no group
        pupil("Inès", {{5 * 6 + 4, SumState::NotYet}, {0 * 6 + 0, SumState::NotYet}}),  // 0+0 never asked
        // 1 of 6 and too few answers to 2+1: no share large enough, the largest
        pupil("Tom", {{3 * 6 + 4, SumState::NotYet}, {2 * 6 + 1, SumState::TooFew}}),
    };
    // A pupil goes to the first family in which a large enough share is not known. Léo has 9 of 26
    // in the first, Lou 2 of 6 in the second; Adam's 1 of 26 is passed over for his 1 of 2 in the
    // last. Tom reaches no such share, so his largest, 1 of 6, decides.
    const std::vector<NeedGroup> groups = needGroups(pupils);
    // The groups are read by index below, so a wrong number of them has to end the test.
    ASSERT_EQ(groups.size(), 3u);
    const auto names = [](const NeedGroup& g) {
        std::vector<std::string> out;
        for (const PupilBrief* p : g.pupils) out.push_back(p->name);
        return out;
    };
    EXPECT_EQ(names(groups[0]), (std::vector<std::string>{"Léo"}));
    EXPECT_EQ(groups[0].sums.size(), 9u);
    EXPECT_EQ(names(groups[1]), (std::vector<std::string>{"Lou", "Tom"}));
    // Each pair is a sum's index and the number of pupils of this group who do not know it: Lou
    // and Tom for 3+4, Lou alone for 4+4.
    EXPECT_EQ(groups[1].sums, (std::vector<std::pair<int, int>>{{3 * 6 + 4, 2}, {4 * 6 + 4, 1}}));
    EXPECT_EQ(names(groups[2]), (std::vector<std::string>{"Adam", "Inès"}));
    // Adam's 1+2 is not listed here because it belongs to another family, and Inès's 0+0 because
    // the game does not ask it.
    EXPECT_EQ(groups[2].sums, (std::vector<std::pair<int, int>>{{4 * 6 + 5, 1}, {5 * 6 + 4, 1}}));

    // Beside a sum to practise, the names; acquired by all: known by every pupil who met it, 3 at least.
    std::vector<std::string> counting;
    for (const PupilBrief* p : notKnowing(pupils, 3 * 6 + 4)) counting.push_back(p->name);
    EXPECT_EQ(counting, (std::vector<std::string>{"Lou", "Tom"}));
    const std::vector<int> known = knownByAll(pupils);
    EXPECT_EQ(std::count(known.begin(), known.end(), 2 * 6 + 1), 1);  // Tom has too few answers
    EXPECT_EQ(std::count(known.begin(), known.end(), 3 * 6 + 4), 0);
    EXPECT_EQ(std::count(known.begin(), known.end(), 0), 0);
    // 21 sums are left. The sums 0+0 and 5+5 are marked as known for most pupils but are not among
    // the 34 asked, so they must not be counted.
    EXPECT_EQ(known.size(), 34u - 13u);  // less Léo's 9 (1+2 among them), 3+4, 4+4, 4+5 and 5+4
    EXPECT_EQ(sumsAsked(), 34);
    EXPECT_FALSE(askedByGame(0));
    // Index 35 is 5+5, the last of the 36 places.
    EXPECT_FALSE(askedByGame(35));
}

TEST(Text, HelpersTable) {
    // The helpers share one signature, so a pointer to the function can be a column. The bytes EF
    // BF BD are U+FFFD, the replacement character, given once for each control character and, in
    // the broken sequences here, once for each bad byte; a tab is kept. Some literals are cut in
    // two because a hexadecimal escape would otherwise swallow the letter after it.
    const struct {
        std::string (*helper)(std::string_view);
        std::string in, out;
    } cases[] = {
        {escapeHtml, "<b a='1'>&\"", "&lt;b a=&#39;1&#39;&gt;&amp;&quot;"},
        {escapeHtml,
         "a\x01"
         "b\tc\x7f",
         "a\xEF\xBF\xBD"
         "b\tc\xEF\xBF\xBD"},
        {escapeHtml, "Zo\xC3\xA9 \xFF \xC3", "Zoé \xEF\xBF\xBD \xEF\xBF\xBD"},
        {validUtf8, "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {validUtf8, "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form
        {csvText, "Lou", "Lou"},
        {csvText, "=1+1", "\u200B=1+1"},
        {csvText, "-Zoé; la grande", "\"\u200B-Zoé; la grande\""},
        {csvText, "Ana \"la grande\"", "\"Ana \"\"la grande\"\"\""},
        {csvText, "Ana-Lou", "Ana-Lou"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // In a CSV cell a first character such as "=" or "-" can make a spreadsheet take a name
        // for a formula, so U+200B comes before it; a dash inside, as in Ana-Lou, changes nothing.
        // A semicolon or a quote puts the cell in quotes, with the inner quotes doubled.
        EXPECT_EQ(c.helper(c.in), c.out);
    }
}

TEST(Text, ElisionBeforeAVowelOrAnH) {
    const std::pair<const char*, const char*> cases[] = {
        {"Adam", "d'Adam"},
        {"Élodie", "d'Élodie"},
        {"émile", "d'émile"},
        {"Hugo", "d'Hugo"},
        {"Œdipe", "d'Œdipe"},
        {"Lou", "de Lou"},
        {"Yanis", "de Yanis"},
        {"", "de "},
        {"\xFF"
         "Ana",
         "de \xFF"
         "Ana"},
    };
    // The first letter may take two bytes, as É and Œ do, so looking at one byte is not enough. Y
    // counts as a consonant here, and an empty or unreadable beginning falls back to "de".
    for (auto [name, text] : cases) EXPECT_EQ(ofName(name), text) << name;
    // French uses the singular for zero, unlike English.
    EXPECT_EQ(plural(0, "séance", "séances"), "0 séance");
    EXPECT_EQ(plural(2, "séance", "séances"), "2 séances");
    EXPECT_EQ(frenchIoError(EACCES), "accès refusé");
    // An error without a French text of its own still shows its number.
    EXPECT_EQ(frenchIoError(12345), "erreur du système n° 12345");
}

Pupil rowPupil(const std::string& name, int points) {
    Pupil p;
    p.name = name;
    p.level = 2;
    p.levelRead = true;
    // Two results on the same day, one point apart, so that the pupil's chart has a stroke to draw
    // and not just a dot.
    p.results = pointsOf({points, points + 1});
    // The periods come from the history alone, as there are no answers: two on 1 January, none
    // without a point.
    p.sessions = sessionDays(p.results, {});
    return p;
}

// Builds the page of a made-up class in the same way whatever the spool is, so that any difference
// between two pages comes from where the rows were kept.
std::string pageOf(std::FILE* spool, int pupils, bool& spooling) {
    Page page("Eleves/KEMU1", {2026, 12, 17}, spool);
    ClassFigures figures({2026, 12, 17});
    for (int i = 0; i < pupils; ++i) {
        // The points repeat every 30 pupils, and the second result adds one, so the best of a
        // class of 40 is 30.
        const Pupil p = rowPupil("Élève " + std::to_string(i), i % 30);
        figures.add(p);
        page.add(p);
    }
    // Asked after the last row and before the page is written, because a spool can fail on any row
    // and the page then goes on in memory.
    spooling = page.spooling();
    StringOutput out;
    // An empty text means that the page was written without an error.
    EXPECT_EQ(page.write(out, figures), "");
    return out.text;
}

TEST(PageRows, ASpoolFileThatFailsGivesTheSamePage) {
    bool spooling = false;
    // With no spool file all rows stay in memory; this page is the one the other two have to match
    // byte for byte.
    const std::string inMemory = pageOf(nullptr, 40, spooling);
    EXPECT_FALSE(spooling);
    const std::string spooled = pageOf(std::tmpfile(), 40, spooling);
    EXPECT_TRUE(spooling);
    EXPECT_EQ(spooled, inMemory);

    // A spool that fills up after a few rows, as a full disk does: the rows already in it are
    // taken back, the rest kept in memory, and none is lost or doubled.
    static char small[3000];
    // The stream writes into a fixed buffer of 3000 bytes, too small for 40 rows, so writing fails
    // partway through without needing a full disk.
    std::FILE* full = fmemopen(small, sizeof small, "w+");
    // A null stream would be taken as "no spool", and the two checks below would then pass without
    // the fall back having been tried.
    ASSERT_NE(full, nullptr);
    const std::string fellBack = pageOf(full, 40, spooling);
    EXPECT_FALSE(spooling);
    EXPECT_EQ(fellBack, inMemory);
    // The comparisons above would also hold if all three pages lost the same rows, so the last
    // pupil is looked for by name.
    EXPECT_NE(inMemory.find("Élève 39"), std::string::npos);
    // The marks of the class's time and scale are all filled in: from the first period (1 January)
    // to the day of the summary, 0 to 30 points; the texts scaled back.
    EXPECT_EQ(inMemory.find_first_of(std::string("\x01\x02\x03")), std::string::npos);
    // From 1 January to 17 December are 350 days, and 30 is the best of the class. The box starts
    // at -350 and -30 because days count back from today and points go up as negative heights.
    EXPECT_NE(inMemory.find("viewBox=\"-350 -30 350 30\""), std::string::npos);
    // The first factor is 350 / 240, which undoes the stretching of the days for the texts.
    EXPECT_NE(inMemory.find("scale(1.4583 0.5)"), std::string::npos);
}

}  // namespace
}  // namespace calquino::bilan
