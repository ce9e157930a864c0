#include "bilan/page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace calquino::bilan {

namespace {

const char* const kReplacement = "\xEF\xBF\xBD";

// A coordinate with at most one decimal: "12", "12.5", "-3".
std::string number(double value) {
    const long long tenths = std::llround(value * 10);
    const long long whole = tenths / 10, decimal = tenths % 10;
    std::string s = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (decimal != 0) {
        s += '.';
        s += static_cast<char>('0' + (decimal < 0 ? -decimal : decimal));
    }
    return s;
}

std::string frenchDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

std::string plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 || count == 0 ? one : many);
}

// Background tints of the chart per level 1..8 (other levels take the last).
const char* const kLevelTint[] = {"#fde2e2", "#fdebd3", "#fdf6c8", "#e0f4d6",
                                  "#d6efef", "#dbe7fb", "#e6e0f8", "#f3dcf2"};

const char* levelTint(std::int32_t level) {
    return kLevelTint[std::clamp<std::int32_t>(level, 1, 8) - 1];
}

// ---- the cells of one pupil's row

void nameCell(std::string& out, const Pupil& pupil) {
    out += "<th scope=\"row\">";
    out += escapeHtml(pupil.name);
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

void levelCell(std::string& out, const Pupil& pupil) {
    if (!pupil.fileError.empty() || !pupil.levelError.empty()) {
        out += "<td class=\"erreur\">";
        out += escapeHtml(pupil.fileError.empty() ? pupil.levelError : pupil.fileError);
    } else {
        out += "<td class=\"nombre\">";
        out += std::to_string(*pupil.level);
    }
    out += "</td>";
}

void sessionsCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\">";
    if (pupil.fileError.empty()) out += std::to_string(pupil.results.size());
    out += "</td>";
}

void lastDateCell(std::string& out, const Pupil& pupil) {
    out += "<td>";
    if (!pupil.results.empty()) out += frenchDate(pupil.results.back().date);
    out += "</td>";
}

void lastPointsCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\">";
    if (!pupil.results.empty()) out += std::to_string(pupil.results.back().points);
    out += "</td>";
}

void bestPointsCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"nombre\">";
    if (!pupil.results.empty()) {
        std::int32_t best = pupil.results.front().points;
        for (const auto& r : pupil.results) best = std::max(best, r.points);
        out += std::to_string(best);
    }
    out += "</td>";
}

// The points of every result in order as a line; the background changes tint at every change of
// level, with the level's number at the top; a dotted line marks the 10 points that move a pupil
// up.
void progressionCell(std::string& out, const Pupil& pupil) {
    out += "<td class=\"progression\">";
    const auto& results = pupil.results;
    if (results.empty()) {
        out += "</td>";
        return;
    }
    constexpr double kWidth = 240, kHeight = 48, kTop = 10, kBottom = 4;
    std::int32_t best = 0, worst = results.front().points;
    for (const auto& r : results) {
        best = std::max(best, r.points);
        worst = std::min(worst, r.points);
    }
    const double top = std::max<std::int32_t>(best, 10);
    const std::size_t n = results.size();
    const double step = n > 1 ? kWidth / static_cast<double>(n - 1) : 0;
    const auto x = [&](std::size_t i) { return n > 1 ? static_cast<double>(i) * step : kWidth / 2; };
    const auto y = [&](std::int32_t points) {
        const double p = std::clamp<double>(points, 0, top);
        return kHeight - kBottom - p / top * (kHeight - kTop - kBottom);
    };

    // The text alternative: the number of results, the range of points, the levels in order.
    std::string levels;
    std::size_t runs = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || results[i].level != results[i - 1].level) {
            levels += (runs++ == 0 ? "" : ", ") + std::to_string(results[i].level);
        }
    std::string alternative = plural(static_cast<int>(n), "séance", "séances") + ", de " + std::to_string(worst) +
                              " à " + std::to_string(best) + " points, " + (runs == 1 ? "niveau " : "niveaux ") +
                              levels;

    out += "<svg class=\"courbe\" role=\"img\" viewBox=\"-3 0 246 48\" width=\"246\" height=\"48\" "
           "xmlns=\"http://www.w3.org/2000/svg\"><title>";
    out += escapeHtml(alternative);
    out += "</title>";

    // One band per run of results at the same level, from halfway before its first result to
    // halfway after its last.
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        while (end + 1 < n && results[end + 1].level == results[start].level) ++end;
        const double left = start == 0 ? -3 : x(start) - step / 2;
        const double right = end + 1 == n ? kWidth + 3 : x(end) + step / 2;
        out += "<rect x=\"" + number(left) + "\" y=\"0\" width=\"" + number(right - left) + "\" height=\"48\" fill=\"" +
               levelTint(results[start].level) + "\"/>";
        if (start > 0)
            out += "<line class=\"changement\" x1=\"" + number(left) + "\" x2=\"" + number(left) +
                   "\" y1=\"0\" y2=\"48\"/>";
        if (right - left >= 12 || start == 0)
            out += "<text x=\"" + number(left + 2) + "\" y=\"8\">" + std::to_string(results[start].level) + "</text>";
        start = end + 1;
    }
    out += "<line class=\"seuil\" x1=\"-3\" x2=\"243\" y1=\"" + number(y(10)) + "\" y2=\"" + number(y(10)) + "\"/>";
    if (n == 1) {
        out += "<circle cx=\"" + number(x(0)) + "\" cy=\"" + number(y(results[0].points)) + "\" r=\"2.5\"/>";
    } else {
        out += "<polyline points=\"";
        for (std::size_t i = 0; i < n; ++i) {
            if (i) out += ' ';
            out += number(x(i));
            out += ',';
            out += number(y(results[i].points));
        }
        out += "\"/>";
    }
    out += "</svg></td>";
}

// ---- the grid of the 36 sums

const char* stateClass(SumState state) {
    switch (state) {
        case SumState::Knows: return "sait";
        case SumState::Counts: return "compte";
        case SumState::NotYet: return "pasencore";
        case SumState::Never: break;
    }
    return "jamais";
}

const char* stateWords(SumState state) {
    switch (state) {
        case SumState::Knows: return "sait";
        case SumState::Counts: return "compte encore";
        case SumState::NotYet: return "pas encore";
        case SumState::Never: break;
    }
    return "jamais posée";
}

std::string sumText(int a, int b) {
    return std::to_string(a) + "+" + std::to_string(b);
}

std::string stillCountText(int counting, int answered) {
    return plural(counting, "élève", "élèves") + " sur " + std::to_string(answered) +
           (counting > 1 ? " regardent encore" : " regarde encore");
}

// The text alternative of a cell: the sum, what it shows and the counts behind it.
std::string cellText(int a, int b, const SumCell& cell) {
    std::string text = sumText(a, b) + " : " + stateWords(cell.state());
    if (cell.total() > 0)
        text += " ; " + plural(cell.sansRegard, "juste", "justes") + " sans regarder, " +
                plural(cell.avecRegards, "juste", "justes") + " en regardant, " + std::to_string(cell.faux) +
                " faux";
    return text;
}

struct GridCell {
    SumState state;
    std::string text;     // the text alternative
    std::string visible;  // text shown in the cell
    bool outlined;
};

// A 6 x 6 table: the first term down, the second across; each cell coloured by what it shows,
// its text alternative both as a tooltip and as text for screen readers.
void gridTable(std::string& out, const char* cssClass, const char* id, const std::string& label,
               const std::array<GridCell, 36>& cells) {
    out += "<table class=\"";
    out += cssClass;
    out += "\"";
    if (id) {
        out += " id=\"";
        out += id;
        out += "\"";
    }
    out += " aria-label=\"" + escapeHtml(label) + "\"><tr><th></th>";
    for (int b = 0; b <= 5; ++b) out += "<th scope=\"col\">+" + std::to_string(b) + "</th>";
    out += "</tr>";
    for (int a = 0; a <= 5; ++a) {
        out += "<tr><th scope=\"row\">" + std::to_string(a) + "</th>";
        for (int b = 0; b <= 5; ++b) {
            const GridCell& c = cells[static_cast<std::size_t>(a * 6 + b)];
            out += "<td class=\"";
            out += stateClass(c.state);
            if (c.outlined) out += " bande";
            out += "\" title=\"" + escapeHtml(c.text) + "\">";
            out += c.visible;
            out += "<span class=\"va\">" + escapeHtml(c.text) + "</span></td>";
        }
        out += "</tr>";
    }
    out += "</table>";
}

void sumsCell(std::string& out, const Pupil& pupil) {
    if (!pupil.detailError.empty()) {
        out += "<td class=\"erreur\">" + escapeHtml(pupil.detailError) + "</td>";
        return;
    }
    if (pupil.details.empty()) {
        out += "<td class=\"sansdetail\">pas encore de détail</td>";
        return;
    }
    const std::array<bool, 36> band = levelBand(pupil.level.value_or(0));
    std::array<GridCell, 36> cells;
    for (int a = 0; a <= 5; ++a)
        for (int b = 0; b <= 5; ++b) {
            const std::size_t i = static_cast<std::size_t>(a * 6 + b);
            cells[i] = {pupil.sums.cells[i].state(), cellText(a, b, pupil.sums.cells[i]), "", band[i]};
            if (band[i]) cells[i].text += " ; au niveau actuel";
        }
    out += "<td class=\"sommes\">";
    gridTable(out, "grille", nullptr, "Sommes de " + pupil.name, cells);
    out += "</td>";
}

struct Column {
    const char* header;
    void (*cell)(std::string& out, const Pupil& pupil);
};

const Column kColumns[] = {
    {"Élève", nameCell},
    {"Niveau", levelCell},
    {"Séances", sessionsCell},
    {"Dernière séance", lastDateCell},
    {"Derniers points", lastPointsCell},
    {"Meilleurs points", bestPointsCell},
    {"Progression", progressionCell},
    {"Sommes", sumsCell},
};

const char* const kStyle = R"(
body { font-family: "Liberation Sans", Arial, sans-serif; color: #222; margin: 1.5em; }
h1 { font-size: 1.6em; margin: 0 0 .2em; }
.source { color: #555; margin: 0 0 1em; }
.apercu { display: flex; flex-wrap: wrap; gap: 2em; align-items: flex-end; margin-bottom: 1.2em; }
.chiffres { list-style: none; padding: 0; margin: 0; }
.chiffres li { margin: .25em 0; }
.chiffres strong { font-size: 1.3em; }
.niveaux rect { fill: #4a7fc1; }
.niveaux text { font-size: 11px; text-anchor: middle; fill: #222; }
figure { margin: 0; }
figcaption { font-size: .85em; color: #555; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: .3em .5em; vertical-align: middle; }
thead th { background: #eef1f5; text-align: left; }
tbody th { text-align: left; font-weight: normal; }
tbody tr:nth-child(even) { background: #fafafa; }
td.nombre { text-align: right; }
td.erreur { color: #a00; font-size: .85em; }
.notes { margin: .2em 0 0; padding-left: 1.1em; font-size: .8em; color: #555; }
.courbe { display: block; }
.courbe polyline { fill: none; stroke: #1b5fa8; stroke-width: 1.5; }
.courbe circle { fill: #1b5fa8; }
.courbe text { font-size: 8px; fill: #444; }
.courbe .changement { stroke: #777; stroke-width: 1; }
.courbe .seuil { stroke: #2a8a2a; stroke-width: .8; stroke-dasharray: 2 2; }
.legende { font-size: .85em; color: #555; max-width: 60em; }
.grille { border-collapse: separate; border-spacing: 1px; }
.grille th, .grille td { border: 0; padding: 0; }
.grille th { font-size: 7px; font-weight: normal; color: #666; text-align: center; }
.grille td { width: 14px; height: 14px; min-width: 14px; }
.grille td.bande { box-shadow: inset 0 0 0 1.5px #1d2f6f; }
.grande th { font-size: 11px; padding: 0 .2em; }
.grande td { width: 30px; height: 30px; text-align: center; font-size: 12px; font-weight: bold; }
.sait { background: #2e9e4f; }
.compte { background: #f6c342; }
.pasencore { background: #d9534f; }
.jamais { background: #e9e9e9; }
td.sansdetail { color: #777; font-size: .85em; }
.va { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }
.classe-sommes { margin-bottom: 1.2em; }
.classe-sommes h2 { font-size: 1.2em; margin: 0 0 .4em; }
.classe-sommes .corps { display: flex; flex-wrap: wrap; gap: 2em; align-items: flex-start; }
.classe-sommes ol { margin: 0; padding-left: 2em; columns: 2; column-gap: 2.5em; }
.classe-sommes p { margin: 0 0 .5em; }
.couleurs span { display: inline-block; width: .9em; height: .9em; vertical-align: middle; margin: 0 .2em 0 .6em; }
@media print {
  @page { size: A4; margin: 12mm; }
  body { margin: 0; font-size: 10pt; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  .apercu { break-inside: avoid; }
}
)";

}  // namespace

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned min = 0, code = 0;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2, code = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, code = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, code = b & 0x07, min = 0x10000;
        }
        bool ok = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            ok = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        ok = ok && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (ok) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string escapeHtml(std::string_view text) {
    const std::string valid = validUtf8(text);
    std::string out;
    out.reserve(valid.size());
    for (char c : valid) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if ((static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\n') || c == 127)
                    out += kReplacement;
                else
                    out += c;
        }
    }
    return out;
}

Page::Page(std::string folder, Date today) : folder_(std::move(folder)), today_(today), spool_(std::tmpfile()) {}

Page::~Page() {
    if (spool_) std::fclose(spool_);
}

void Page::spool(const std::string& row) {
    if (spool_ && std::fwrite(row.data(), 1, row.size(), spool_) == row.size()) {
        spooled_ += row.size();
        return;
    }
    if (spool_) {
        // The spool file failed (a full disk): take back the rows it holds and go on in memory.
        std::rewind(spool_);
        rows_.resize(spooled_);
        const std::size_t got = std::fread(rows_.data(), 1, spooled_, spool_);
        rows_.resize(got);
        std::fclose(spool_);
        spool_ = nullptr;
    }
    rows_ += row;
}

void Page::add(const Pupil& pupil) {
    ++pupils_;
    if (pupil.hasLevel(1, 8) || (pupil.level && *pupil.level > 8))
        ++atLevel_[std::min<std::int32_t>(*pupil.level, 8) - 1];
    else
        ++withoutLevel_;
    const int today = dayNumber(today_);
    const int monday = today - weekDay(today_);
    for (const auto& r : pupil.results) {
        if (r.date.year == today_.year && r.date.month == today_.month) ++thisMonth_;
        const int day = dayNumber(r.date);
        if (day >= monday && day < monday + 7) ++thisWeek_;
    }

    if (!pupil.details.empty()) {
        ++withDetails_;
        for (std::size_t i = 0; i < 36; ++i) {
            const SumCell& cell = pupil.sums.cells[i];
            classSums_.cells[i] += cell;
            if (cell.total() > 0) ++answered_[i];
            switch (cell.state()) {
                case SumState::Knows: ++knowing_[i]; break;
                case SumState::Counts: ++counting_[i]; break;
                case SumState::NotYet: ++notYet_[i]; break;
                case SumState::Never: break;
            }
        }
    }

    std::string row = "<tr>";
    for (const Column& column : kColumns) column.cell(row, pupil);
    row += "</tr>\n";
    spool(row);
}

void Page::write(Output& out) {
    std::string head =
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Bilan de la classe</title>\n<style>";
    head += kStyle;
    head += "</style>\n</head>\n<body>\n<h1>Bilan de la classe</h1>\n<p class=\"source\">Dossier ";
    head += escapeHtml(folder_);
    head += ", bilan du " + frenchDate(today_) + "</p>\n";

    // The class at a glance.
    head += "<section class=\"apercu\">\n<ul class=\"chiffres\">\n";
    head += "<li><strong id=\"nombre-eleves\">" + std::to_string(pupils_) + "</strong> " +
            (pupils_ > 1 ? "élèves" : "élève") + "</li>\n";
    head += "<li><strong id=\"seances-semaine\">" + std::to_string(thisWeek_) + "</strong> " +
            (thisWeek_ > 1 ? "séances" : "séance") + " cette semaine (depuis lundi)</li>\n";
    head += "<li><strong id=\"seances-mois\">" + std::to_string(thisMonth_) + "</strong> " +
            (thisMonth_ > 1 ? "séances" : "séance") + " ce mois-ci</li>\n";
    if (withoutLevel_ > 0)
        head += "<li><strong>" + std::to_string(withoutLevel_) + "</strong> " +
                (withoutLevel_ > 1 ? "élèves" : "élève") + " sans niveau de 1 à 8 lisible</li>\n";
    head += "</ul>\n";

    const int most = std::max(1, *std::max_element(atLevel_.begin(), atLevel_.end()));
    std::string alternative = "Élèves par niveau : ";
    std::string bars;
    for (int level = 1; level <= 8; ++level) {
        const int count = atLevel_[level - 1];
        alternative += (level > 1 ? ", niveau " : "niveau ") + std::to_string(level) + " : " + std::to_string(count);
        const double height = 80.0 * count / most;
        const double left = 8 + (level - 1) * 36;
        bars += "<rect x=\"" + number(left) + "\" y=\"" + number(100 - height) + "\" width=\"28\" height=\"" +
                number(height) + "\"/>";
        bars += "<text x=\"" + number(left + 14) + "\" y=\"" + number(96 - height) + "\">" + std::to_string(count) +
                "</text>";
        bars += "<text x=\"" + number(left + 14) + "\" y=\"114\">" + std::to_string(level) + "</text>";
    }
    head += "<figure>\n<svg class=\"niveaux\" id=\"niveaux\" role=\"img\" viewBox=\"0 0 300 120\" width=\"300\" "
            "height=\"120\" xmlns=\"http://www.w3.org/2000/svg\"><title>" +
            alternative + "</title>" + bars + "</svg>\n";
    head += "<figcaption>Élèves par niveau (le niveau 8 compte aussi ceux qui l'ont réussi)</figcaption>\n"
            "</figure>\n</section>\n";

    head += classSums();

    head += "<table id=\"eleves\">\n<thead><tr>";
    for (const Column& column : kColumns) {
        head += "<th scope=\"col\">";
        head += column.header;
        head += "</th>";
    }
    head += "</tr></thead>\n<tbody>\n";
    out.write(head);

    if (spool_) {
        std::fflush(spool_);
        std::rewind(spool_);
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, spool_)) > 0) out.write(std::string_view(buffer, got));
    }
    out.write(rows_);

    out.write("</tbody>\n</table>\n<p class=\"legende\">Progression : les points de chaque séance, dans "
              "l'ordre ; le fond change de teinte à chaque changement de niveau, dont le numéro est en haut ; "
              "le pointillé vert marque 10 points, qui font passer au niveau suivant.</p>\n" +
              legend() + "</body>\n</html>\n");
}

std::string Page::legend() {
    return "<p class=\"legende couleurs\">Sommes : une case par somme, le premier terme en ligne, le second en "
           "colonne, d'après les " +
           std::to_string(kLastAnswers) +
           " dernières réponses à chaque somme ; la couleur dit ce qui revient le plus souvent "
           "(à égalité, le moins bon) :<span class=\"sait\"></span>sait (juste sans regarder les "
           "cartes)<span class=\"compte\"></span>compte encore (juste en regardant les cartes)<span "
           "class=\"pasencore\"></span>pas encore (faux)<span class=\"jamais\"></span>jamais posée. Le cadre entoure les sommes du niveau actuel de l'élève. Chaque case dit ses "
           "nombres au survol.</p>\n";
}

std::string Page::classSums() {
    std::string out = "<section class=\"classe-sommes\">\n<h2>Les sommes de la classe</h2>\n";
    if (withDetails_ == 0) {
        out += "<p id=\"sommes-classe\">pas encore de détail</p>\n</section>\n";
        return out;
    }
    out += "<p>" + plural(withDetails_, "élève a", "élèves ont") + " un détail des réponses ; la grille les " +
           "résume : la couleur d'une case est ce que montrent le plus d'élèves, son nombre celui des élèves qui "
           "regardent encore les cartes pour cette somme.</p>\n<div class=\"corps\">\n";

    std::array<GridCell, 36> cells;
    std::vector<std::size_t> order;
    for (int a = 0; a <= 5; ++a)
        for (int b = 0; b <= 5; ++b) {
            const std::size_t i = static_cast<std::size_t>(a * 6 + b);
            // The colour is what most pupils show, as each pupil's own grid would (a tie goes to
            // the weaker); the text adds up every pupil's answers.
            SumCell pupils;
            pupils.sansRegard = knowing_[i];
            pupils.avecRegards = counting_[i];
            pupils.faux = notYet_[i];
            std::string text = sumText(a, b) + " : " + stateWords(pupils.state());
            const SumCell& sums = classSums_.cells[i];
            if (answered_[i] > 0)
                text += " ; " + stillCountText(counting_[i], answered_[i]) + " ; " +
                        plural(sums.sansRegard, "réponse juste", "réponses justes") + " sans regarder, " +
                        plural(sums.avecRegards, "réponse juste", "réponses justes") + " en regardant, " +
                        plural(sums.faux, "réponse fausse", "réponses fausses");
            cells[i] = {pupils.state(), text, counting_[i] > 0 ? std::to_string(counting_[i]) : std::string(), false};
            if (counting_[i] > 0) order.push_back(i);
        }
    gridTable(out, "grille grande", "sommes-classe", "Sommes de la classe", cells);

    // Most pupils still counting first; for as many, the larger share of those asked first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        if (counting_[x] != counting_[y]) return counting_[x] > counting_[y];
        return static_cast<long long>(counting_[x]) * answered_[y] > static_cast<long long>(counting_[y]) * answered_[x];
    });
    out += "\n<div>\n<h3>Les sommes que des élèves comptent encore sur les cartes</h3>\n";
    if (order.empty()) {
        out += "<p id=\"regardent-encore\">Aucune : chaque somme posée se fait surtout sans regarder.</p>\n";
    } else {
        out += "<ol id=\"regardent-encore\">\n";
        for (std::size_t i : order) {
            const int a = static_cast<int>(i / 6), b = static_cast<int>(i % 6);
            out += "<li>" + sumText(a, b) + " : " + stillCountText(counting_[i], answered_[i]) + "</li>\n";
        }
        out += "</ol>\n";
    }
    out += "</div>\n</div>\n</section>\n";
    return out;
}

}  // namespace calquino::bilan
