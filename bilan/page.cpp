// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/page.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

#include "bilan/chart.h"
#include "bilan/styles.h"
#include "bilan/text.h"

namespace calquino::bilan {

namespace {

const std::string kSp(kNbsp);  // before ":", ";", "!", "?"

// The marks the rows hold for what only the whole class decides: the view box of every chart
// (its days and its scale), the scale that keeps a chart's texts from stretching with it, and the
// frame around the points (the axis of points, the 10 points, the Mondays). Texts from the files
// never hold control characters (escapeHtml replaces them), so these bytes cannot come from a name
// or a note.
constexpr char kScaleMark = '\x01';
constexpr char kFrameMark = '\x02';
constexpr char kUnstretchMark = '\x03';

// The chart: 240 pixel columns of days over 60 pixels of points, the level strip above, the
// points' axis to the left and the Mondays below.
constexpr int kChartColumns = 240;
constexpr int kPlotLeft = 20, kPlotTop = 14, kPlotHeight = 60;
// That makes 20 + 240 + 4 = 264 pixels by 14 + 60 + 17 = 91. The 17 under the plot hold the
// Mondays' ticks, 3 pixels long, and their dates, whose baseline is 13 pixels below the axis.
constexpr int kChartWidth = kPlotLeft + kChartColumns + 4, kChartHeight = kPlotTop + kPlotHeight + 17;
// The shortest axis: a class that started this week shows a week.
constexpr int kShortestAxisDays = 7;
// Days without play that break the line.
constexpr int kLineGapDays = 7;

std::string dateText(const Date& date) {
    return frenchDate(date.year, date.month, date.day);
}

// Background tints of the chart per level 1..8 (other levels take the last).
const char* const kLevelTint[] = {"#fde2e2", "#fdebd3", "#fdf6c8", "#e0f4d6",
                                  "#d6efef", "#dbe7fb", "#e6e0f8", "#f3dcf2"};

// Level 9, a pupil past the last level, gives the eighth tint, and level 0 or less the first. The
// table must keep at least kMaxLevel entries, since the index goes up to kMaxLevel - 1.
const char* levelTint(std::int32_t level) {
    return kLevelTint[std::clamp<std::int32_t>(level, 1, kMaxLevel) - 1];
}

// ---- the cells of one pupil's row

void nameCell(std::string& out, const Pupil& pupil, const std::string& sheetLink) {
    out += "<th scope=\"row\">";
    if (!sheetLink.empty()) out += "<a href=\"" + escapeHtml(sheetLink) + "\">";
    out += escapeHtml(pupil.name);
    if (!sheetLink.empty()) out += "</a>";
    if (!pupil.toCheck.empty()) out += "<span class=\"note verifier\">fiche à vérifier</span>";
    if (!pupil.notes.empty()) {
        out += "<ul class=\"notes\">";
        for (const auto& note : pupil.notes) {
            out += "<li>";
            out += escapeHtml(note);
            out += "</li>";
        }
        out += "</ul>";
    }
    out += "</th>";
}

// Each way out must close the cell itself. A level above kMaxLevel is still printed, with a note:
// 9 comes with "a réussi le niveau 8". A level below 1 is printed too, marked as out of range.
void levelCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\" data-l=\"Niveau\">";
    if (!pupil.levelRead) {
        out += "?<span class=\"note\">illisible</span></td>";
        return;
    }
    out += std::to_string(pupil.level);
    if (pupil.level > kMaxLevel)
        out += "<span class=\"note\">a réussi le niveau 8</span>";
    else if (pupil.level < 1)
        out += "<span class=\"note\">hors des niveaux 1 à 8</span>";
    out += "</td>";
}

void sessionsCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\" data-l=\"Séances\">";
    out += std::to_string(pupil.sessionCount());
    if (const int without = pupil.sessionsWithoutPoint())
        out += "<span class=\"note\">dont " + std::to_string(without) + " sans point</span>";
    if (pupil.undated > 0)
        out +=
            "<span class=\"note\">dont " + std::to_string(pupil.undated) + " à la date illisible</span>";
    out += "</td>";
}

// Takes sessions to be in order of day: back() is the last one here, and front() the first in
// firstDayOf and pupilSheet. With neither a session nor an undated one the cell stays empty.
void lastDateCell(std::string& out, const Pupil& pupil) {
    out += "<td data-l=\"Dernière séance\">";
    if (!pupil.sessions.empty())
        out += dateText(dateOfDay(pupil.sessions.back().day));
    else if (pupil.undated > 0)
        out += "date illisible";
    out += "</td>";
}

void lastPointsCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\" data-l=\"Derniers points\">";
    if (!pupil.results.empty()) {
        out += std::to_string(pupil.results.back().points);
        out += "<span class=\"note\">au niveau " + std::to_string(pupil.results.back().level) + "</span>";
    }
    out += "</td>";
}

void bestPointsCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\" data-l=\"Meilleurs points\">";
    if (!pupil.results.empty()) {
        std::int32_t best = pupil.results.front().points;
        for (const auto& r : pupil.results) best = std::max(best, r.points);
        out += std::to_string(best);
    }
    out += "</td>";
}

// A scale factor, locale-free, with enough digits for a long axis.
std::string factor(double value) {
    // 32 characters are ample for 5 significant digits with a sign and an exponent: 7 / 240 gives
    // "0.029167". to_chars writes a point, where printf would follow the locale and a comma would
    // break the SVG. On an error, "1" means no scaling.
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 5);
    return error == std::errc() ? std::string(buffer, end) : std::string("1");
}

// The first day a pupil's chart shows: the first period (one dated after today counts on today);
// today when there is none.
int firstDayOf(const Pupil& pupil, int today) {
    // The dates of the results are searched one by one, without counting on their order, while for
    // the sessions the first entry is enough. Each candidate goes through min() with today: with
    // today = 20000, an earliest result on 20003 leaves 20000.
    int first = today;
    const Date* earliest = nullptr;
    for (const Result& r : pupil.results)
        if (r.date && (!earliest || *r.date < *earliest)) earliest = &*r.date;
    if (earliest) first = std::min(first, dayNumber(*earliest));
    if (!pupil.sessions.empty()) first = std::min(first, pupil.sessions.front().day);
    return first;
}

// What fills one chart's frame, for an axis from first to today and a scale of 0 to top points;
// the rows of the class page hold marks in their place, the pupil's sheet has its own.
struct ChartFrame {
    std::string viewBox;    // the plot's view box: days before today across, points up
    std::string unstretch;  // the scale that turns the plot's pixels back, for its texts
    std::string frame;      // the axis of points, the dotted 10 points and the Mondays, in pixels
    int span = 0;           // the days across; 0 in the rows, where the class decides it at the end
};

// A level's number needs a band this wide, in pixels, not to run into the next one.
constexpr int kLabelPixels = 12;
// In the rows, a level's number carries the width of its band in whole days (up to this many), and
// the page's style hides those too narrow on the class's axis.
constexpr int kLabelDaysKept = 2000;

// The style that hides the levels' numbers of bands narrower than kLabelPixels on an axis of
// span days.
std::string narrowLabelsStyle(int span) {
    // In whole numbers: a span of 100 days gives 12 * 100 / 240 = 5, so .n0 to .n4 are hidden and
    // a band of 5 days, exactly 12 pixels, keeps its number. A span under 20 days gives 0 and no
    // rule at all. The cap bounds the rule's length; class n2000 stands for the wider bands and is
    // never hidden, since k stops at 1999.
    const int days = std::min(kLabelDaysKept, kLabelPixels * span / kChartColumns);
    std::string out;
    for (int k = 0; k < days; ++k) out += (k ? ",.n" : ".courbe .n") + std::to_string(k);
    return out.empty() ? out : out + " { display: none; }\n";
}

// top must be above 0: it divides below and is printed behind a minus sign. In the view box today
// is x = 0 and the past is negative, and points go up as negative y; with first = today and top =
// 20 it reads "-7 -20 7 20".
ChartFrame chartFrame(int first, int today, std::int32_t top) {
    // The minimum also keeps span from being 0, which x() divides by.
    const int span = std::max(kShortestAxisDays, today - first);
    ChartFrame f;
    f.span = span;
    f.viewBox = std::to_string(-span) + " -" + std::to_string(top) + " " + std::to_string(span) + " " +
                std::to_string(top);
    // The plot shows span days on 240 pixels and top points on 60, so one unit is stretched by 240
    // / span and 60 / top; these factors are the inverses. For 120 days and a top of 30 both are
    // 0.5, against a stretch of 2.
    f.unstretch = factor(static_cast<double>(span) / kChartColumns) + " " +
                  factor(static_cast<double>(top) / kPlotHeight);
    const int bottom = kPlotTop + kPlotHeight, right = kPlotLeft + kChartColumns;
    // From here on the positions are pixels of the outer drawing, not days and points. The axis
    // lies at 14 + 60 = 74; with a top of 30, 10 points fall at 74 - 20 = 54.
    const auto y = [&](std::int32_t points) {
        return bottom - static_cast<double>(points) / top * kPlotHeight;
    };
    std::string& out = f.frame;
    // The second path's d attribute is left open: the loop over the Mondays adds its ticks to it,
    // and the quote is closed after that. Anything appended in between ends up in the path.
    out = "<path class=\"seuil\" d=\"M" + std::to_string(kPlotLeft) + " " + decimal(y(10)) + "H" +
          std::to_string(right) + "\"/><path class=\"cadre\" d=\"M" + std::to_string(kPlotLeft) + " " +
          std::to_string(bottom) + "H" + std::to_string(right);
    const auto x = [&](int day) {
        return right - static_cast<double>(today - day) * kChartColumns / span;
    };
    const std::vector<int> mondays = axisMondays(today - span, today);
    for (const int day : mondays) out += "M" + decimal(x(day)) + " " + std::to_string(bottom) + "v3";
    out += "\"/><g class=\"axe\">";
    // 0, the 10 points that move a pupil up, and the top: few enough to read at this height.
    for (const std::int32_t value : {0, 10, top})
        out += "<text x=\"" + std::to_string(kPlotLeft - 3) + "\" y=\"" + decimal(y(value) + 3.5) +
               "\">" + std::to_string(value) + "</text>";
    out += "</g><g class=\"jours\">";
    for (const int day : mondays) {
        const Date d = dateOfDay(day);
        out += "<text x=\"" + decimal(x(day)) + "\" y=\"" + std::to_string(bottom + 13) + "\">" +
               std::to_string(d.day) + "/" + std::to_string(d.month) + "</text>";
    }
    return f;
}

// The points of every dated result on a time axis that ends today, at most one column of days
// per pixel, on the frame's scale: a stretch of days without play shows as a break as long as it
// lasted, a pupil who started late as a line that starts late. The background changes tint at
// every change of level, with the level's number at the top; the dotted line marks the 10 points
// that move a pupil up. Both the rows of the class page and the pupil's sheet draw it.
std::string resultsChart(const Pupil& pupil, int today, const ChartFrame& frame) {
    const auto& results = pupil.results;
    std::int32_t best = 0, worst = 0;
    std::string levels;
    std::size_t runs = 0, dated = 0;
    // Gathers what the drawing's title says. A level is listed again each time it changes: levels
    // 2, 2, 3, 2 read "2, 3, 2" with runs = 3, and runs picks the singular or the plural. Results
    // without a date count in the points and levels here, though they can't be placed on the axis.
    for (std::size_t i = 0; i < results.size(); ++i) {
        best = i == 0 ? results[i].points : std::max(best, results[i].points);
        worst = i == 0 ? results[i].points : std::min(worst, results[i].points);
        if (i == 0 || results[i].level != results[i - 1].level)
            levels += (runs++ == 0 ? "" : ", ") + std::to_string(results[i].level);
        if (results[i].date) ++dated;
    }
    const int first = firstDayOf(pupil, today);
    std::string alternative = plural(static_cast<long long>(results.size()), "séance", "séances") +
                              ", de " + std::to_string(worst) + " à " + std::to_string(best) +
                              " points, " + (runs == 1 ? "niveau " : "niveaux ") + levels + ", du " +
                              dateText(dateOfDay(first)) + " au " + dateText(dateOfDay(today));
    if (dated < results.size())
        alternative +=
            ", dont " + std::to_string(results.size() - dated) + " sans date lisible, pas montrées";

    const int days = daysPerColumn(first, today, kChartColumns);
    const std::vector<ChartColumn> columns = columnsByDay(results, today, days);
    std::string out = "<svg class=\"courbe\" role=\"img\" viewBox=\"0 0 " + std::to_string(kChartWidth) +
                      " " + std::to_string(kChartHeight) + "\" width=\"" + std::to_string(kChartWidth) +
                      "\" height=\"" + std::to_string(kChartHeight) +
                      "\" xmlns=\"http://www.w3.org/2000/svg\"><title>";
    out += escapeHtml(alternative);
    // Two nested drawings: the outer one is in pixels, the inner one in days and points, stretched
    // to 240 by 60 by preserveAspectRatio="none". overflow="visible" is needed for the level
    // strip, which lies above the inner box.
    out += "</title><svg x=\"" + std::to_string(kPlotLeft) + "\" y=\"" + std::to_string(kPlotTop) +
           "\" width=\"" + std::to_string(kChartColumns) + "\" height=\"" + std::to_string(kPlotHeight) +
           "\" viewBox=\"" + frame.viewBox + "\" preserveAspectRatio=\"none\" overflow=\"visible\">";
    // One band per run of columns at the same level, from the first column (or halfway from the
    // one before) to halfway to the next, the last one to its last column; the strip of 12 pixels
    // above the plot is 20 % of its height.
    for (std::size_t start = 0; start < columns.size();) {
        std::size_t end = start;
        while (end + 1 < columns.size() && columns[end + 1].level == columns[start].level) ++end;
        // With columns at -10 and -6 on level 2 and -2 on level 3, one day each, the first band
        // goes from -10 to -4 and the second from -4 to -1.5. Neighbouring bands share their edge,
        // so no gap shows between them, and min() keeps the last one from passing today.
        const double left =
            start == 0 ? columns[start].x : (columns[start - 1].x + columns[start].x) / 2.0;
        const double right = end + 1 == columns.size() ? std::min(0.0, columns[end].x + days / 2.0)
                                                       : (columns[end].x + columns[end + 1].x) / 2.0;
        // A single column on today has left = right = 0; half a day keeps its band visible.
        const double width = std::max(right - left, 0.5);
        // Percentages are taken from the inner view box's height, so the band fits whatever the
        // top is: in the rows that height is still a mark when this is written.
        out += "<rect x=\"" + decimal(left) + "\" y=\"-120%\" width=\"" + decimal(width) +
               "\" height=\"120%\" fill=\"" + levelTint(columns[start].level) + "\"/>";
        if (start > 0)
            out += "<line class=\"changement\" x1=\"" + decimal(left) + "\" x2=\"" + decimal(left) +
                   "\" y1=\"-120%\" y2=\"0\"/>";
        // The level's number where its band is wide enough: the sheet knows its axis, the rows
        // leave it to the page's style.
        const std::string number =
            "x=\"2\" y=\"-63\">" + std::to_string(columns[start].level) + "</text>";
        // Moves to the band's left edge, then undoes the stretch, so the text's own x = 2 and y =
        // -63 are pixels: 2 to the right of the edge and 3 above the plot, whose top is at -60.
        // The order counts: with the scale first, the translation would be scaled too.
        const std::string place =
            "transform=\"translate(" + decimal(left) + ")scale(" + frame.unstretch + ")\" ";
        // A span of 0 is the sign of a row: the number is written with its band's width as a
        // class, 5.5 days giving "n5", for narrowLabelsStyle to hide. Otherwise the test is made
        // here, without dividing: on 120 days a band of 6 gives 1440 >= 1440 and keeps its number.
        if (frame.span == 0)
            out += "<text class=\"n" + std::to_string(std::min(kLabelDaysKept, static_cast<int>(width))) +
                   "\" " + place + number;
        else if (width * kChartColumns >= kLabelPixels * frame.span)
            out += "<text " + place + number;
        start = end + 1;
    }
    // The gap is never set below the days of one column: at 10 days a column, columns side by side
    // are already further apart than kLineGapDays.
    const ChartLine line = chartLine(columns, std::max(kLineGapDays, days));
    if (!line.line.empty()) out += "<path class=\"points\" d=\"" + line.line + "\"/>";
    if (!line.dots.empty()) out += "<path class=\"un\" d=\"" + line.dots + "\"/>";
    // The frame goes after the inner drawing is closed, as its positions are pixels of the outer
    // one; it is also painted over the bands.
    return out + "</svg>" + frame.frame + "</svg>";
}

// The marks in a row, filled in as the rows are copied out.
const ChartFrame kMarks{std::string(1, kScaleMark), std::string(1, kUnstretchMark),
                        std::string(1, kFrameMark)};

// A row is written before the rest of the class is known, so its chart gets the marks. Without
// results the cell stays empty, unlike the pupil's sheet, which draws an empty frame.
void progressionCell(std::string& out, const Pupil& pupil, int today) {
    out += "<td class=\"progression\" data-l=\"Progression\">";
    if (!pupil.results.empty()) out += resultsChart(pupil, today, kMarks);
    out += "</td>";
}

// ---- the grid of the 36 sums

// How each state of a cell reads: its class in the style sheet, the mark that reads without
// colour (on screen and on paper), and its words.
struct StateLook {
    SumState state;
    const char* cssClass;
    const char* mark;
    const char* words;
};
// Never must stay last: lookOf returns the last entry for a state it doesn't find. A new SumState
// needs its line here and also in keyList, which has a list of its own.
constexpr StateLook kStateLooks[] = {
    {SumState::Knows, "s", "✓", "sait"},        {SumState::Counts, "c", "∴", "compte encore"},
    {SumState::NotYet, "p", "✗", "pas encore"}, {SumState::TooFew, "r", "?", "pas assez de réponses"},
    {SumState::Never, "j", "", "jamais posée"},
};

const StateLook& lookOf(SumState state) {
    for (const StateLook& look : kStateLooks)
        if (look.state == state) return look;
    return kStateLooks[std::size(kStateLooks) - 1];
}
const char* stateClass(SumState state) {
    return lookOf(state).cssClass;
}
const char* stateMark(SumState state) {
    return lookOf(state).mark;
}
const char* stateWords(SumState state) {
    return lookOf(state).words;
}

std::string sumText(int a, int b) {
    return std::to_string(a) + "+" + std::to_string(b);
}

// A pupil's numbers for one sum.
std::string cellText(int a, int b, const SumCell& cell) {
    const SumState state = cellState(cell);
    std::string text = sumText(a, b) + kSp + ": " + stateWords(state) + kSp + "; " +
                       std::to_string(cell.sansRegard) + " sans regarder, " +
                       std::to_string(cell.peuRegards) + " avec 1 ou 2 regards, " +
                       std::to_string(cell.troisRegards) + " avec 3 regards ou plus, " +
                       std::to_string(cell.faux) + " faux";
    // Tells that older answers exist when the recent ones are too few: 9 answers in all with 2
    // recent ones add "(9 réponses en tout)". With nothing older, the total would repeat the
    // figures before it.
    if (state == SumState::TooFew && cell.ever > cell.recent())
        text += " (" + plural(cell.ever, "réponse", "réponses") + " en tout)";
    return text;
}

struct GridCell {
    SumState state = SumState::Never;
    std::string number;  // shown after the mark, in the class's grid
    // Set for the sums in levelBand of the pupil's level; adds the class "b", which the key calls
    // the thick frame. The class's grid leaves it false.
    bool outlined = false;
};

// A 6 x 6 table: the first term down, the second across; each cell its mark on its colour.
void gridTable(std::string& out, const char* cssClass, const char* id, const std::string& label,
               const std::array<GridCell, kPairCount>& cells) {
    // cssClass, id and the cells' number go out unescaped, so callers pass fixed text or digits;
    // label is escaped since it can hold a pupil's name.
    out += "<table class=\"";
    out += cssClass;
    out += "\"";
    // Null for the pupils' grids, as several stand in the same document and an id must be unique
    // there.
    if (id) {
        out += " id=\"";
        out += id;
        out += "\"";
    }
    out += " aria-label=\"" + escapeHtml(label) + "\"><tr><td></td>";
    for (int b = 0; b < kCardValues; ++b) out += "<th scope=\"col\">+" + std::to_string(b) + "</th>";
    out += "</tr>";
    for (int a = 0; a < kCardValues; ++a) {
        out += "<tr><th scope=\"row\">" + std::to_string(a) + "</th>";
        for (int b = 0; b < kCardValues; ++b) {
            const GridCell& c = cells[static_cast<std::size_t>(sumIndex(a, b))];
            // Sums the game doesn't ask get a dash whatever the cell holds, so that a sum this
            // pupil has not met yet, an empty cell, looks different from one that nobody can meet.
            if (!askedByGame(sumIndex(a, b))) {
                out += "<td class=\"x\" title=\"jamais posée par le jeu\">–</td>";
                continue;
            }
            out += "<td class=\"";
            out += stateClass(c.state);
            if (c.outlined) out += " b";
            out += "\">";
            out += stateMark(c.state);
            out += c.number;
            out += "</td>";
        }
        out += "</tr>";
    }
    out += "</table>";
}

void sumsCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"sommes\" data-l=\"Sommes\">";
    // Tested before the empty details, so that when both hold the page shows the error and not a
    // pupil without details. Each of the three ways out closes the cell.
    if (!pupil.detailError.empty()) {
        out += "<span class=\"erreur\">détail illisible" + kSp + ": " + escapeHtml(pupil.detailError) +
               "</span></td>";
        return;
    }
    if (pupil.details.empty()) {
        // A pupil who played but whose answers are not there (played before the detail files, or
        // on another computer) is not a pupil who has not started.
        out += "<span class=\"sansdetail\">";
        out += pupil.results.empty() ? "pas encore de détail" : "détail non disponible";
        out += "</span></td>";
        return;
    }
    const std::array<bool, kPairCount> band = levelBand(pupil.level);
    std::array<GridCell, kPairCount> cells;
    std::string numbers;
    for (int a = 0; a < kCardValues; ++a)
        for (int b = 0; b < kCardValues; ++b) {
            const std::size_t i = static_cast<std::size_t>(sumIndex(a, b));
            const SumCell& cell = pupil.sums.cells[i];
            // The values are given in the order of GridCell's fields: state, number, outlined. The
            // number stays empty here; a pupil's figures go to the list below, for the sums with
            // at least one answer ever.
            cells[i] = {cellState(cell), "", band[i]};
            if (cell.ever > 0) numbers += "<li>" + cellText(a, b, cell) + "</li>";
        }
    gridTable(out, "grille", nullptr, "Sommes " + ofName(pupil.name), cells);
    out +=
        "<details><summary>Les nombres</summary><p>Réponses récentes justes sans regarder, justes en regardant, "
        "fausses" +
        kSp + ":</p><ul class=\"nombres\">" + numbers + "</ul></details></td>";
}

// "sommes sues : n/34", a figure the rows can be sorted by.
void knownCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\" data-l=\"Sommes sues\">";
    // Without details the cell is left empty rather than "0/34", which would say that the pupil
    // knows nothing.
    if (!pupil.details.empty())
        out += std::to_string(sumsKnown(pupil.sums)) + "/" + std::to_string(sumsAsked());
    out += "</td>";
}

// The answers of the last 4 weeks, peeks told apart from mistakes.
void answersCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"reponses\" data-l=\"Réponses (4 semaines)\">";
    const AnswerSplit& r = pupil.sums.recent;
    if (r.total() > 0)
        out += "<ul><li>" + std::to_string(r.sansRegard) + " justes sans regarder</li><li>" +
               std::to_string(r.peuRegards) + " justes avec 1 ou 2 regards</li><li>" +
               std::to_string(r.troisRegards) + " justes avec 3 regards ou plus (sans point)</li><li>" +
               std::to_string(r.faux) + " fausses</li></ul>";
    out += "</td>";
}

// At most one of the two functions is set. Page::add tries cell, then dated, and takes a column
// with neither as the name, so a new column without a function would print the name again.
struct Column {
    const char* header;
    void (*cell)(std::string& out, const Pupil& pupil);  // null for the name and the chart
    void (*dated)(std::string& out, const Pupil& pupil, int today) = nullptr;  // the chart's
};

// The order here is that of the header, written by Page::write, and of the cells, written by
// Page::add, so the two can't drift apart. The data-l label inside each cell is written
// separately: a renamed column must be changed there too.
const Column kColumns[] = {
    {"Élève", nullptr},
    {"Niveau", levelCell},
    {"Séances", sessionsCell},
    {"Dernière séance", lastDateCell},
    {"Derniers points", lastPointsCell},
    {"Meilleurs points", bestPointsCell},
    {"Progression", nullptr, progressionCell},
    {"Sommes", sumsCell},
    {"Sues", knownCell},
    {"Réponses (4 semaines)", answersCell},
};

}  // namespace

// Takes over spool, which the destructor or Page::spool closes; the caller must not close it. It
// may be null: the rows then stay in memory. setvbuf has to come before any other operation on the
// stream, so spool must arrive untouched.
Page::Page(std::string folder, const Date& today, std::FILE* spool)
    : folder_(std::move(folder)), today_(dayNumber(today)), spool_(spool) {
    // Unbuffered: a write that fails says so at once, and the rows counted are on the file.
    if (spool_) std::setvbuf(spool_, nullptr, _IONBF, 0);
}

Page::~Page() {
    if (spool_) std::fclose(spool_);
}

// The rows are in one place at a time: the file while the writes succeed, rows_ from the first
// failure on or when there is no file.
void Page::spool(const std::string& row) {
    if (spool_ && std::fwrite(row.data(), 1, row.size(), spool_) == row.size()) {
        // Counts whole rows only: a row cut short by a failed write adds nothing, so the recovery
        // below doesn't read back its first part, and the row is appended again whole.
        spooled_ += row.size();
        return;
    }
    if (spool_) {
        // The spool file failed (a full disk): take back the rows it holds and go on in memory.
        std::rewind(spool_);
        // rows_ is still empty at this point, as nothing is added to it while the file works, so
        // reading into it overwrites no row. The rewind is needed before the read: C asks for a
        // repositioning between writing and reading a stream, and it clears the failed write's
        // error as well.
        rows_.resize(spooled_);
        const std::size_t got = std::fread(rows_.data(), 1, spooled_, spool_);
        rows_.resize(got);
        std::fclose(spool_);
        // Null from now on, so later rows go straight to memory and the destructor doesn't close
        // the file twice.
        spool_ = nullptr;
    }
    rows_ += row;
}

// Rows are kept in the order of the calls, which is the order of the table. Entries that aren't
// pupils leave before rowCount_ moves, so they take no number.
void Page::add(const Pupil& pupil) {
    if (!pupil.isPupil()) return;
    // Collects the class's first day, which write() turns into the common axis. Pupils without
    // results are passed over, as their row has no chart.
    if (!pupil.results.empty()) firstDay_ = std::min(firstDay_, firstDayOf(pupil, today_));
    // The number is the one rowLink and pupilSheet put in their "eleve-" anchors, so
    // PupilBrief::row and the sheets must follow the same numbering.
    const std::string id = "eleve-" + std::to_string(rowCount_++);
    std::string row = "<tr id=\"" + id + "\">";
    for (const Column& column : kColumns)
        if (column.cell)
            column.cell(row, pupil);
        else if (column.dated)
            column.dated(row, pupil, today_);
        else
            nameCell(row, pupil, sheets_.empty() ? std::string() : sheets_ + "#" + id);
    row += "</tr>\n";
    spool(row);
}

namespace {

// The class at a glance.
std::string overview(const ClassFigures& f) {
    std::string out = "<section class=\"apercu\">\n<ul class=\"chiffres\">\n";
    out += "<li><strong id=\"nombre-eleves\">" + std::to_string(f.pupils) + "</strong> " +
           (f.pupils > 1 ? "élèves" : "élève") + "</li>\n";
    out += "<li><strong id=\"seances-semaine\">" + std::to_string(f.sessionsThisWeek) + "</strong> " +
           (f.sessionsThisWeek > 1 ? "séances" : "séance") + " cette semaine (depuis lundi)</li>\n";
    out += "<li><strong id=\"seances-mois\">" + std::to_string(f.sessionsThisMonth) + "</strong> " +
           (f.sessionsThisMonth > 1 ? "séances" : "séance") + " ce mois-ci</li>\n";
    if (f.withoutLevel > 0)
        out += "<li><strong>" + std::to_string(f.withoutLevel) + "</strong> " +
               (f.withoutLevel > 1 ? "élèves" : "élève") + " sans niveau de 1 à 8</li>\n";
    out += "</ul>\n";

    // At least 1, since the heights divide by it and a class can have nobody on a level.
    const int most = std::max(1, *std::max_element(f.atLevel.begin(), f.atLevel.end()));
    std::string alternative = "Élèves par niveau" + kSp + ": ";
    std::string bars;
    for (int level = 1; level <= kMaxLevel; ++level) {
        const int count = f.atLevel[static_cast<std::size_t>(level - 1)];
        alternative += (level > 1 ? ", niveau " : "niveau ") + std::to_string(level) + kSp + ": " +
                       std::to_string(count);
        // The fullest level gets 80 pixels, the others their share: 2 pupils where the most is 4
        // give 40, a bar from y = 60 down to 100, with its count at 56.
        const double height = 80.0 * count / most;
        // One bar every 36 pixels, 28 wide: level 1 starts at 8 and level 8 at 260, ending at 288
        // within the 300 of the view box. A ninth level wouldn't fit.
        const double left = 8 + (level - 1) * 36;
        bars += "<rect x=\"" + decimal(left) + "\" y=\"" + decimal(100 - height) +
                "\" width=\"28\" height=\"" + decimal(height) + "\"/>";
        bars += "<text x=\"" + decimal(left + 14) + "\" y=\"" + decimal(96 - height) + "\">" +
                std::to_string(count) + "</text>";
        bars += "<text x=\"" + decimal(left + 14) + "\" y=\"114\">" + std::to_string(level) + "</text>";
    }
    out +=
        "<figure>\n<svg class=\"niveaux\" id=\"niveaux\" role=\"img\" viewBox=\"0 0 300 120\" width=\"300\" "
        "height=\"120\" xmlns=\"http://www.w3.org/2000/svg\"><title>" +
        alternative + "</title>" + bars + "</svg>\n";
    out += "<figcaption>Élèves par niveau.";
    if (f.aboveEight == 1)
        out +=
            " 1 élève a fini le niveau 8" + kSp + ": sa fiche dit niveau 9, il est compté au niveau 8.";
    else if (f.aboveEight > 1)
        out += " " + std::to_string(f.aboveEight) + " élèves ont fini le niveau 8" + kSp +
               ": leur fiche dit niveau 9, ils sont comptés au niveau 8.";
    out += "</figcaption>\n</figure>\n</section>\n";
    return out;
}

std::string classSumText(int a, int b, const ClassSum& sum) {
    const SumState state = sum.state();
    std::string text = sumText(a, b) + kSp + ": ";
    if (state == SumState::TooFew)
        text += "pas assez d'élèves (" + std::to_string(sum.met()) + " sur " +
                std::to_string(kFewestPupils) + " au moins)";
    else
        text += std::string(stateWords(state)) +
                (state == SumState::Never
                     ? ""
                     : ", " + std::to_string(sum.inState()) + " sur " + std::to_string(sum.met()));
    if (sum.met() + sum.tooFew == 0) return text;
    text += kSp + "; " + std::to_string(sum.tooFew) + " sans assez de réponses" + kSp + "; " +
            plural(sum.knows, "élève sait", "élèves savent") + ", " +
            plural(sum.counts, "compte encore", "comptent encore") + ", " +
            plural(sum.notYet, "se trompe", "se trompent");
    return text;
}

// What the marks and colours say, beside the class's grid.
std::string keyList(bool withId = true) {
    // The sheets pass false: they follow one another in a single document, where an id may appear
    // once.
    std::string out = withId ? "<ul class=\"cles\" id=\"legende-sommes\">\n" : "<ul class=\"cles\">\n";
    const struct {
        SumState state;
        std::string words;
    } keys[] = {
        {SumState::Knows,
         "sait" + kSp +
             ": plus de la moitié de ses réponses récentes sont justes sans regarder les cartes"},
        {SumState::Counts,
         "compte encore" + kSp + ": entre les deux, juste le plus souvent mais en regardant les cartes"},
        {SumState::NotYet,
         "pas encore" + kSp + ": plus de la moitié de ses réponses récentes sont fausses"},
        {SumState::TooFew, "pas assez de réponses" + kSp + ": moins de " +
                               std::to_string(kFewestAnswers) + " réponses récentes"},
        {SumState::Never, "case vide" + kSp + ": jamais posée"},
    };
    // 3 regards ou plus: the pupil still counts on the cards, and such an answer scores nothing.
    for (const auto& key : keys) {
        out += "<li><table class=\"grille\" aria-hidden=\"true\"><tr><td class=\"";
        out += stateClass(key.state);
        out += "\">";
        out += stateMark(key.state);
        out += "</td></tr></table>" + key.words + "</li>\n";
    }
    out +=
        "<li><table class=\"grille\" aria-hidden=\"true\"><tr><td class=\"x\">–</td></tr></table>" + kSp +
        "0+0 et 5+5" + kSp +
        ": le jeu ne les pose jamais</li>\n"
        "<li><table class=\"grille\" aria-hidden=\"true\"><tr><td class=\"j b\"></td></tr></table>cadre épais" +
        kSp +
        ": les sommes du niveau actuel de l'élève</li>\n</ul>\n"
        "<p class=\"explication\">Une somme juste le plus souvent après 3 regards ou plus sous les caches "
        "(une réponse qui ne marque pas de point) reste «" +
        kSp + "compte encore" + kSp + "»" + kSp +
        ": l'élève compte encore sur les cartes. Les nombres de chaque case séparent les réponses justes "
        "sans regarder, avec 1 ou 2 regards (elles marquent un point), avec 3 regards ou plus (sans "
        "point), et les fausses.</p>\n";
    return out;
}

std::string classSums(const ClassFigures& f) {
    std::string out = "<section class=\"classe-sommes\">\n<h2>Les sommes de la classe</h2>\n";
    // The figures in the text come from named constants, so changing one changes the text.
    // kRecentDays is shown in whole weeks: a value that isn't a multiple of 7 would be rounded
    // down, 30 giving 4.
    out +=
        "<p class=\"legende\">Une case par somme, le premier terme en ligne, le second en colonne. Pour chaque "
        "élève, une case regarde les " +
        std::to_string(kRecentAnswers) + " dernières réponses à la somme, parmi celles des " +
        std::to_string(kRecentDays / 7) + " dernières semaines" + kSp + "; il en faut au moins " +
        std::to_string(kFewestAnswers) +
        " pour dire où en est l'élève. La case de la classe ne compte que les élèves qui ont assez de réponses "
        "récentes à la somme" +
        kSp +
        ": elle dit où en sont le plus d'entre eux (à égalité, le moins bon) et combien ils sont, "
        "«" +
        kSp + "2/5" + kSp + "» pour 2 élèves sur 5" + kSp + "; avec moins de " +
        std::to_string(kFewestPupils) + " élèves qui ont assez de réponses, elle marque «" + kSp + "?" +
        kSp + "», pas assez d'élèves.</p>\n";
    // Leaves before the grid, the sums to practise and those known by all, which would have
    // nothing to go on. The id sommes-classe is kept, on the paragraph, so a link to it still
    // works.
    if (f.withDetails == 0) {
        out += "<p id=\"sommes-classe\">pas encore de détail</p>\n" + keyList() + "</section>\n";
        return out;
    }
    out += "<div class=\"corps\">\n<div>\n";
    std::array<GridCell, kPairCount> cells;
    std::string numbers;
    for (int a = 0; a < kCardValues; ++a)
        for (int b = 0; b < kCardValues; ++b) {
            const std::size_t i = static_cast<std::size_t>(sumIndex(a, b));
            const ClassSum& sum = f.sums[i];
            const SumState state = sum.state();
            // The fraction is left out where the mark says enough; otherwise it gives the pupils
            // in the state shown over those with enough answers, as "✓ 3/5". Sums in the state
            // Never are also left out of the list of numbers.
            cells[i] = {state,
                        state == SumState::Never || state == SumState::TooFew
                            ? std::string()
                            : kSp + std::to_string(sum.inState()) + "/" + std::to_string(sum.met()),
                        false};
            if (state != SumState::Never) numbers += "<li>" + classSumText(a, b, sum) + "</li>";
        }
    gridTable(out, "grille grande", "sommes-classe", "Sommes de la classe", cells);
    out +=
        "<details><summary>Les nombres de chaque somme</summary><ul class=\"nombres\" id=\"nombres-classe\">" +
        numbers + "</ul></details>\n</div>\n" + keyList();

    out += "<div>\n<h3>À travailler cette semaine</h3>\n";
    const std::vector<int> practise = sumsToPractise(f.sums);
    if (practise.empty()) {
        out += "<p id=\"a-travailler\">Aucune somme" + kSp +
               ": chaque somme est sue par au moins deux élèves sur "
               "trois de ceux qui l'ont rencontrée récemment.</p>\n";
    } else {
        out += "<ol id=\"a-travailler\">\n";
        // i is a sum's index, decoded as the first term times 6 plus the second: 20 gives 20 / 6 =
        // 3 and 20 % 6 = 2, so "3+2". It must agree with sumIndex, which places the sums in the
        // grid.
        for (int i : practise) {
            const ClassSum& sum = f.sums[static_cast<std::size_t>(i)];
            out += "<li><strong>" + sumText(i / kCardValues, i % kCardValues) + "</strong>" + kSp + ": " +
                   std::to_string(sum.toHelp()) + " élèves sur " + std::to_string(sum.met()) +
                   " ne la savent pas encore (" + std::to_string(sum.counts) + " " +
                   (sum.counts > 1 ? "comptent" : "compte") + ", " + std::to_string(sum.notYet) + " " +
                   (sum.notYet > 1 ? "se trompent" : "se trompe") + ")";
            std::string names;
            for (const PupilBrief* p : notKnowing(f.briefs, i))
                names += (names.empty() ? "" : ", ") + escapeHtml(p->name);
            out += " <span class=\"noms\">→ " + names + "</span></li>\n";
        }
        out += "</ol>\n";
    }
    out += "<h3>Sommes acquises par toute la classe</h3>\n<p id=\"acquises\">";
    const std::vector<int> known = knownByAll(f.briefs);
    if (known.empty()) out += "Aucune pour l'instant.";
    for (std::size_t k = 0; k < known.size(); ++k)
        out += (k ? ", " : "") + sumText(known[k] / kCardValues, known[k] % kCardValues);
    out += "</p>\n<p class=\"explication\">Chaque élève qui a au moins " +
           std::to_string(kFewestAnswers) +
           " réponses récentes à la somme la sait, et ils sont au moins " +
           std::to_string(kFewestPupils) + "" + kSp + ": on peut cesser de l'entraîner.</p>\n";
    out +=
        "<p class=\"explication\">Au plus " + std::to_string(kPractiseShown) +
        " sommes, celles qu'au moins " + std::to_string(kPractiseFewestPupils) +
        " élèves, et au moins un tiers des élèves qui l'ont rencontrée récemment, ne savent pas encore" +
        kSp + "; les plus nombreux d'abord.</p>\n</div>\n</div>\n</section>\n";
    return out;
}

std::string rowLink(const PupilBrief& p) {
    return "<a href=\"#eleve-" + std::to_string(p.row) + "\">" + escapeHtml(p.name) + "</a>";
}

// The pupils to watch, most urgent first, each with the reasons in words and their figures.
std::string watchSection(const ClassFigures& f) {
    const int today = dayNumber(f.today);
    std::string out = "<section id=\"surveiller\">\n<h2>Élèves à surveiller</h2>\n";
    const std::vector<Watched> list = watchList(f.briefs, today);
    if (list.empty()) {
        out += "<p id=\"personne\">Personne cette semaine.</p>\n";
    } else {
        out += "<ol id=\"a-surveiller\">\n";
        for (const Watched& w : list) {
            out += "<li>" + rowLink(*w.pupil) + kSp + ": ";
            for (std::size_t k = 0; k < w.reasons.size(); ++k)
                out += (k ? kSp + "; " : "") +
                       ("<span class=\"raison\">" + escapeHtml(w.reasons[k].text) + "</span>");
            out += "</li>\n";
        }
        out += "</ol>\n";
    }
    out +=
        "<p class=\"explication\">Les plus urgents d'abord" + kSp + ": fiche à vérifier" + kSp +
        "; pas joué depuis " + std::to_string(kAbsentDays) + " jours ou plus alors que la classe a joué" +
        kSp + "; au moins " + std::to_string(kNoPointPeriods) + " séances sans aucun point" + kSp +
        "; au moins " + std::to_string(kStuckPeriods) + " séances au même niveau (de 1 à 8)" + kSp +
        "; au moins " + std::to_string(kPeekingAnswers) +
        " bonnes réponses en 4 semaines après 3 regards ou plus sous les caches (elles ne marquent pas "
        "de point), au moins une bonne réponse sur " +
        std::to_string(kPeekingShareOfRight) + ".</p>\n</section>\n";
    return out;
}

// The groups of need, for a workshop: names and sums.
std::string groupsSection(const ClassFigures& f) {
    std::string out = "<section id=\"groupes\">\n<h2>Groupes de besoin</h2>\n";
    const std::vector<NeedGroup> groups = needGroups(f.briefs);
    if (groups.empty()) out += "<p>Aucun élève ne compte encore sur une somme.</p>\n";
    for (const NeedGroup& g : groups) {
        // The id is made from the family, not from the position in the list: with a group for
        // family 2 alone, the page has "groupe-3" and no "groupe-1".
        out += "<div class=\"groupe\" id=\"groupe-" + std::to_string(g.family + 1) + "\">\n<h3>" +
               needFamilyTitle(g.family) + " (" +
               plural(static_cast<long long>(g.pupils.size()), "élève", "élèves") +
               ")</h3>\n<p class=\"noms\">";
        for (std::size_t k = 0; k < g.pupils.size(); ++k)
            out += (k ? ", " : "") + escapeHtml(g.pupils[k]->name);
        out += "</p>\n<p class=\"sommes-groupe\">";
        out += "Sommes" + kSp + ": ";
        // Each entry is a sum's index and a number of pupils: {20, 4} prints "3+2 (4)". The loop
        // stops at kGroupSumsShown, so g.sums must come with the most frequent first.
        for (std::size_t k = 0; k < g.sums.size() && k < kGroupSumsShown; ++k)
            out += (k ? ", " : "") +
                   sumText(g.sums[k].first / kCardValues, g.sums[k].first % kCardValues) + " (" +
                   std::to_string(g.sums[k].second) + ")";
        out += "</p>\n</div>\n";
    }
    // The three family titles are named one by one, whereas the count is kNeedGroups: a fourth
    // family needs an edit here.
    out +=
        "<p class=\"explication\">Au plus " + std::to_string(kNeedGroups) +
        " groupes, des sommes les plus simples aux autres" + kSp + ": " + needFamilyTitle(0) + ", " +
        needFamilyTitle(1) + ", " + needFamilyTitle(2) +
        ". Chaque élève est dans le premier groupe dont il ne sait pas encore (il compte, ou se trompe) "
        "au moins une somme sur " +
        std::to_string(kNeedShare) +
        " parmi celles qu'il a rencontrées récemment, sinon dans celui où il en sait le moins" + kSp +
        "; pour chaque groupe, les " + std::to_string(kGroupSumsShown) +
        " sommes que le plus d'élèves du groupe ne savent pas encore, et entre parenthèses combien.</p>\n"
        "</section>\n";
    return out;
}

std::string nameList(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k) out += (k ? ", " : "") + escapeHtml(names[k]);
    return out;
}

// What changed since the summary written before into the same place.
std::string sinceLast(const ClassFigures& f, bool history, const std::optional<Snapshot>& before) {
    // Three outcomes: no history gives no section, history without an earlier summary gives a
    // section saying that this is the first, and otherwise the changes are listed. The title is
    // left open until the second case is settled, since the date is part of it.
    if (!history) return {};
    std::string out = "<section id=\"depuis\">\n<h2>Depuis le dernier bilan";
    if (!before)
        return out + "</h2>\n<p>C'est le premier bilan écrit à cette place" + kSp +
               ": le prochain dira ce qui a changé depuis celui-ci.</p>\n</section>\n";
    out += " (du " + dateText(dateOfDay(before->day)) + ")</h2>\n<ul id=\"changements\">\n";
    const Changes c = changesSince(*before, f.briefs, dayNumber(f.today));
    out += "<li>" + plural(c.sessions, "séance jouée", "séances jouées") + " par la classe</li>\n";
    if (!c.levels.empty()) {
        out += "<li id=\"niveaux-gagnes\">Niveaux gagnés" + kSp + ": ";
        for (std::size_t k = 0; k < c.levels.size(); ++k)
            out += (k ? ", " : "") + escapeHtml(c.levels[k].name) + " (" +
                   std::to_string(c.levels[k].from) + " → " + std::to_string(c.levels[k].to) + ")";
        out += "</li>\n";
    }
    if (!c.started.empty())
        out += "<li id=\"commence\">Ont commencé" + kSp + ": " + nameList(c.started) + "</li>\n";
    if (!c.stopped.empty())
        out += "<li id=\"arrete\">Ont cessé de jouer (pas de séance depuis " +
               std::to_string(kAbsentDays) + " jours)" + kSp + ": " + nameList(c.stopped) + "</li>\n";
    if (!c.arrived.empty())
        out += "<li id=\"nouveaux\">Nouveaux élèves" + kSp + ": " + nameList(c.arrived) + "</li>\n";
    return out + "</ul>\n</section>\n";
}

// The pupils whose file needs the teacher, at the top of the page.
std::string toCheck(const ClassFigures& f) {
    if (f.toCheck.empty()) return {};
    std::string out =
        "<section id=\"a-verifier\">\n<h2>Fiches à vérifier</h2>\n<p class=\"legende\">Ces élèves sont comptés "
        "et ont leur ligne dans le tableau, avec ce que leur fiche donne encore.</p>\n<ul>\n";
    for (const ToCheck& c : f.toCheck)
        out += "<li><strong>" + escapeHtml(c.name) + "</strong>" + kSp + ": " + escapeHtml(c.reason) +
               ".<br><span class=\"faire\">Que faire" + kSp + ": " + escapeHtml(c.whatToDo) +
               ".</span></li>\n";
    return out + "</ul>\n</section>\n";
}

// A folder without any pupil: where it is, and where the pupils' files may be.
std::string noPupil(const std::string& where, const std::string& subfolder, const std::string& help) {
    std::string out =
        "<section id=\"aucun-eleve\">\n<h2>Aucune fiche d'élève dans ce dossier</h2>\n<p>Le dossier «" +
        kSp + escapeHtml(where) + kSp + "» ne contient aucune fiche d'élève.</p>\n";
    // The subfolder goes before the help: when both are set, the help isn't shown. With neither,
    // the section just says that the folder holds no pupil.
    if (!subfolder.empty())
        out += "<p>Il contient le dossier «" + kSp + escapeHtml(subfolder) + kSp + "»" + kSp +
               ": c'est sans doute lui, le dossier des fiches des élèves. Refaire le bilan sur ce "
               "dossier-là.</p>\n";
    else if (!help.empty())
        out += "<p>Que faire" + kSp + ": " + escapeHtml(help) + "</p>\n";
    return out + "</section>\n";
}

std::string notPupils(const ClassFigures& f) {
    if (f.notPupils.empty()) return {};
    std::string out =
        "<section id=\"pas-eleves\">\n<h2>Fichiers qui ne sont pas des élèves</h2>\n<p class=\"legende\">"
        "Ces fichiers du dossier ne sont pas des fiches d'élèves (elles commencent toutes par la ligne «" +
        kSp + "*_*" + kSp + "»)" + kSp + "; ils ne sont comptés nulle part" + kSp +
        ": ni dans les chiffres de la classe, "
        "ni dans les tableaux CSV.</p>\n<ul>\n";
    for (const NotPupil& n : f.notPupils)
        out += "<li><strong>" + escapeHtml(n.name) + "</strong>" + kSp + ": " + escapeHtml(n.reason) +
               "</li>\n";
    return out + "</ul>\n</section>\n";
}

// Copies rows to out with the marks filled in.
void copyRows(Output& out, std::string_view rows, const ChartFrame& frame) {
    // Works on any slice of the rows: a mark is a single byte, so the end of a buffer can't cut
    // one in two, and a letter of several bytes cut there is joined again in the output.
    while (!rows.empty()) {
        // The marks are the only bytes below 4 (a tab or a line end is above).
        const auto mark = std::find_if(rows.begin(), rows.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 4; });
        // The cast in the search is needed where char is signed: the bytes of "é" are above 127
        // and would be negative, thus below 4, and taken for marks.
        const std::size_t at =
            mark == rows.end() ? std::string_view::npos : static_cast<std::size_t>(mark - rows.begin());
        if (at == std::string_view::npos) {
            out.write(rows);
            return;
        }
        out.write(rows.substr(0, at));
        // Any mark other than the first two is taken as the third. A new one needs a branch here
        // and a higher limit in the search.
        out.write(rows[at] == kScaleMark   ? frame.viewBox
                  : rows[at] == kFrameMark ? frame.frame
                                           : frame.unstretch);
        rows.remove_prefix(at + 1);
    }
}

}  // namespace

// Call it after the last add(): the head already holds the style for the class's axis, which
// depends on the earliest day of all. The page is written to its end even when the spool can't be
// read back; the returned text is then the error, and it is empty otherwise.
std::string Page::write(Output& out, const ClassFigures& figures) {
    std::string head =
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Bilan de la classe</title>\n<style>";
    head += kPageStyle;
    const std::int32_t top = chartTop(figures.bestPoints);
    // One frame for all the rows, so their charts can be compared. min() covers a class in which
    // no result has moved firstDay_.
    const ChartFrame frame = chartFrame(std::min(firstDay_, today_), today_, top);
    head += narrowLabelsStyle(frame.span);
    head += "</style>\n</head>\n<body>\n<h1>Bilan de la classe</h1>\n<p class=\"source\">Dossier ";
    head += escapeHtml(folder_);
    head += ", bilan du " + dateText(figures.today) + "</p>\n";
    if (figures.pupils == 0)
        head += noPupil(emptyWhere_.empty() ? folder_ : emptyWhere_, emptySubfolder_, emptyHelp_);
    head += "<div class=\"agir\">\n" + watchSection(figures) + groupsSection(figures) + "</div>\n";
    head += sinceLast(figures, history_, before_);
    head += toCheck(figures);
    head += overview(figures);
    head += classSums(figures);
    head +=
        "<table id=\"eleves\">\n<caption>Les élèves, dans l'ordre alphabétique</caption>\n<thead><tr>";
    for (const Column& column : kColumns) {
        head += "<th scope=\"col\">";
        head += column.header;
        head += "</th>";
    }
    head += "</tr></thead>\n<tbody>\n";
    out.write(head);

    std::string error;
    if (spool_) {
        std::rewind(spool_);
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, spool_)) > 0)
            copyRows(out, std::string_view(buffer, got), frame);
        // fread returns 0 both at the end and on a failure; ferror tells them apart.
        if (std::ferror(spool_)) error = "le fichier temporaire des lignes ne peut pas être relu";
    }
    // Adds nothing as long as the file holds the rows; after a failed write rows_ has taken them
    // over, and the block above is skipped, as spool_ is null.
    copyRows(out, rows_, frame);

    // The legend's first date repeats chartFrame's span: with the first day 3 days ago, max(7, 3)
    // = 7 and the text says today - 7, the axis's left edge. Change the two together.
    out.write(
        "</tbody>\n</table>\n<p class=\"legende\">Séances" + kSp +
        ": les séances que la fiche enregistre, et celles dont le détail des réponses garde la trace sans "
        "qu'elles aient marqué un point (le jeu n'écrit pas de ligne pour une séance à 0 point)" +
        kSp +
        "; la dernière séance et les séances de la semaine et du mois les comptent aussi. Derniers points" +
        kSp +
        ": ceux de la dernière séance enregistrée, au niveau où elle a été jouée.</p>\n"
        "<p class=\"legende\">Progression" +
        kSp +
        ": les points de chaque séance à sa date, sur le même temps et la même échelle pour toute la "
        "classe (du " +
        dateText(dateOfDay(today_ - std::max(kShortestAxisDays, today_ - std::min(firstDay_, today_)))) +
        " à aujourd'hui, 0 à " + std::to_string(top) + " points), les lundis marqués en bas" + kSp +
        "; la ligne s'interrompt après " + std::to_string(kLineGapDays) +
        " jours sans jouer, un point seul est une séance isolée" + kSp +
        "; le fond change de teinte à chaque changement de niveau, dont le numéro est en haut" + kSp +
        "; la ligne pointillée marque 10 points, qui font passer au niveau suivant. Une longue "
        "histoire est resserrée" +
        kSp +
        ": chaque colonne de la courbe montre le plus haut et le plus bas des séances des jours qu'elle couvre.</p>\n" +
        notPupils(figures) + "</body>\n</html>\n");
    return error;
}

// Has to come before write(), which uses these texts when the figures count no pupil. An empty
// where leaves the folder's own name.
void Page::setEmptyFolderHelp(std::string where, std::string subfolder, std::string help) {
    emptyWhere_ = std::move(where);
    emptySubfolder_ = std::move(subfolder);
    emptyHelp_ = std::move(help);
}

namespace {

std::string sumList(const std::vector<int>& sums) {
    std::string out;
    for (std::size_t k = 0; k < sums.size(); ++k)
        out += (k ? ", " : "") + sumText(sums[k] / kCardValues, sums[k] % kCardValues);
    return out;
}

}  // namespace

// Opens a document that sheetsFoot closes, with the pupils' sheets in between, so they can be
// written one at a time. The policy lets the browser use nothing but the inline style: a script or
// an image file added to a sheet would be blocked.
std::string sheetsHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           escapeHtml(title) + "</title>\n<style>" + kSheetsStyle + "</style>\n</head>\n<body>\n";
}

std::string sheetsFoot() {
    return "</body>\n</html>\n";
}

// row must be the pupil's number in the class page, whose links end in "#eleve-" and that number.
// The chart gets real values instead of marks, so a sheet can be written out without copyRows.
std::string pupilSheet(const Pupil& pupil, const Date& today, int row) {
    const int day = dayNumber(today);
    std::string out = "<section class=\"fiche\" id=\"eleve-" + std::to_string(row) + "\">\n<h1>" +
                      escapeHtml(pupil.name) + "</h1>\n<p class=\"dates\">";
    if (pupil.sessions.empty())
        out += "Pas encore de séance.";
    else
        out += "Première séance le " + dateText(dateOfDay(pupil.sessions.front().day)) +
               ", dernière le " + dateText(dateOfDay(pupil.sessions.back().day)) + ".";
    out += "</p>\n<ul class=\"faits\">\n<li>Niveau atteint" + kSp + ": ";
    // Unlike the cell in the class page, a level below 1 isn't printed: the sheet says "inconnu"
    // for it as for an unreadable one.
    if (!pupil.levelRead || pupil.level < 1)
        out += "inconnu";
    else if (pupil.level > kMaxLevel)
        out += "a réussi le niveau 8, le dernier";
    else
        out += std::to_string(pupil.level) + " sur 8";
    const int sessions = pupil.sessionCount();
    out += "</li>\n<li>" + plural(sessions, "séance", "séances") + " de jeu, soit " +
           plural(minutesOf(sessions), "minute", "minutes") + "</li>\n";
    if (!pupil.results.empty()) {
        std::int32_t best = 0;
        for (const Result& r : pupil.results) best = std::max(best, r.points);
        out += "<li>Meilleure séance" + kSp + ": " + plural(best, "point", "points") + "</li>\n";
    }
    out += "</ul>\n";
    // Without details, the two lists, the grid and its key are left out together; the chart and
    // the weeks below don't depend on them.
    if (!pupil.details.empty()) {
        std::vector<int> knows, practise;
        // Sums with too few answers or never asked go to neither list, so the two needn't add up
        // to sumsAsked(). The loop goes by index, so both lists are ordered by first term, then
        // second.
        for (int i = 0; i < kPairCount; ++i) {
            const SumState state = cellState(pupil.sums.cells[static_cast<std::size_t>(i)]);
            if (state == SumState::Knows) knows.push_back(i);
            if (state == SumState::Counts || state == SumState::NotYet) practise.push_back(i);
        }
        out += "<p id=\"sait\"><strong>Sait par cœur" + kSp + ":</strong> " +
               (knows.empty() ? std::string("pas encore de somme") : sumList(knows)) + " (" +
               std::to_string(knows.size()) + (knows.size() > 1 ? " sommes" : " somme") + " sur " +
               std::to_string(sumsAsked()) + ")</p>\n";
        out += "<p id=\"entrainer\"><strong>À s'entraîner" + kSp + ":</strong> " +
               (practise.empty() ? std::string("rien pour l'instant") : sumList(practise)) + "</p>\n";
        out += "<div class=\"fiche-corps\">\n<div>\n<h2>Les sommes</h2>\n";
        const std::array<bool, kPairCount> band = levelBand(pupil.level);
        std::array<GridCell, kPairCount> cells;
        for (std::size_t i = 0; i < kPairCount; ++i)
            cells[i] = {cellState(pupil.sums.cells[i]), "", band[i]};
        gridTable(out, "grille", nullptr, "Sommes " + ofName(pupil.name), cells);
        out += "</div>\n<div>\n<h2>Ce que disent les cases</h2>\n" + keyList(false) + "</div>\n</div>\n";
    }
    std::int32_t best = 0;
    for (const Result& r : pupil.results) best = std::max(best, r.points);
    // The axis and the scale are this pupil's own, so the charts of two sheets can't be compared
    // by eye as the rows of the class page can. The chart is drawn even with no results, and the
    // sentence under it then says so.
    out += "<div class=\"fiche-corps\">\n<div>\n<h2>Les points de chaque séance</h2>\n" +
           resultsChart(pupil, day, chartFrame(firstDayOf(pupil, day), day, chartTop(best))) +
           "\n<p class=\"explication\">Les points de chaque séance à sa date, les lundis marqués en bas" +
           kSp + "; la ligne s'interrompt après " + std::to_string(kLineGapDays) + " jours sans jouer" +
           kSp + "; le fond change de teinte à chaque niveau, dont le numéro est en haut" + kSp +
           "; la ligne pointillée marque 10 points, qui font passer au niveau suivant" +
           (pupil.results.empty() ? kSp + "; pas encore de séance avec des points." : std::string(".")) +
           "</p>\n</div>\n";
    const std::vector<WeekPlay> weeks = weeklyPlay(pupil.sessions, day);
    if (!weeks.empty()) {
        out +=
            "<div>\n<h2>Séances par semaine</h2>\n<table class=\"semaines\"><thead><tr><th>Semaine du</th>"
            "<th>Séances</th><th>Minutes</th></tr></thead><tbody>";
        // The last 8 weeks, so that the sheet keeps to one page.
        const std::size_t from = weeks.size() > 8 ? weeks.size() - 8 : 0;
        // With 11 weeks from is 3 and entries 3 to 10 are shown, which counts on the weeks being
        // in order of date. The size is compared before the subtraction, as an unsigned 5 - 8
        // would wrap to a huge number and no row would be shown.
        for (std::size_t k = from; k < weeks.size(); ++k)
            out += "<tr><th>" + dateText(dateOfDay(weeks[k].monday)) + "</th><td>" +
                   std::to_string(weeks[k].sessions) + "</td><td>" + std::to_string(weeks[k].minutes) +
                   "</td></tr>";
        out += "</tbody></table>\n</div>\n";
    }
    out += "</div>\n";
    return out + "</section>\n";
}

std::string problemPage(const Problem& problem) {
    // Each piece stands alone here: it starts with a capital.
    const auto capital = [](std::string text) {
        // Works on the raw text, before escapeHtml. Letters outside a to z stay as they are: in
        // UTF-8, "é" starts with a byte beyond that range.
        if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        return escapeHtml(text);
    };
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Bilan de la classe</title>\n<style>";
    out += kPageStyle;
    out +=
        "</style>\n</head>\n<body>\n<h1>Bilan de la classe</h1>\n<section class=\"probleme\" id=\"probleme\">\n<h2>";
    out += escapeHtml(problem.title);
    out += "</h2>\n<dl>\n<dt>Ce qui a été cherché</dt><dd id=\"cherche\">" + capital(problem.looked) +
           "</dd>\n<dt>Où</dt><dd id=\"ou\">" + capital(problem.where) +
           "</dd>\n<dt>Que faire</dt><dd id=\"que-faire\">" + capital(problem.whatToDo) +
           "</dd>\n</dl>\n</section>\n</body>\n</html>\n";
    return out;
}

}  // namespace calquino::bilan
