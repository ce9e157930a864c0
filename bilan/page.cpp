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
              "le pointillé vert marque 10 points, qui font passer au niveau suivant.</p>\n</body>\n</html>\n");
}

}  // namespace calquino::bilan
