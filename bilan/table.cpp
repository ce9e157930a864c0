// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/table.h"

#include "bilan/text.h"

namespace calquino::bilan {

namespace {

// yyyy-mm-dd; a result's date always has a four-digit year.
void appendIsoDate(std::string& out, const Date& date) {
    // Takes one value from 0 to 99 and pads it, so 7 gives "07"; a larger value would give a first
    // character past '9'.
    const auto two = [&out](int value) {
        out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
    };
    // The year goes out as two pairs: 2026 gives 20, then 26.
    two(date.year / 100);
    two(date.year % 100);
    out += '-';
    two(date.month);
    out += '-';
    two(date.day);
}

}  // namespace

ResultTable::ResultTable(Output& out) : out_(out) {
    // Written on construction, so the mark and the header come before any pupil's lines, and stand
    // alone when no pupil has a result.
    out_.write(std::string(kByteOrderMark) + "eleve;date;niveau;points\r\n");
}

void ResultTable::add(const Pupil& pupil) {
    if (!pupil.isPupil() || pupil.results.empty()) return;
    const std::string name = csvText(pupil.name);
    std::string lines;
    for (const Result& result : pupil.results) {
        lines += name;
        lines += ';';
        if (result.date) appendIsoDate(lines, *result.date);  // empty when it does not read
        lines += ';';
        lines += std::to_string(result.level);
        lines += ';';
        lines += std::to_string(result.points);
        lines += "\r\n";
    }
    // One write for each pupil, with all of the pupil's lines.
    out_.write(lines);
}

DetailTable::DetailTable(Output& out) : out_(out) {
    out_.write(std::string(kByteOrderMark) + "eleve;date;niveau;a;b;reponse;juste;regards;secondes\r\n");
}

void DetailTable::add(const Pupil& pupil) {
    if (!pupil.isPupil() || pupil.details.empty()) return;
    const std::string name = csvText(pupil.name);
    std::string lines;
    for (const DetailLine& line : pupil.details) {
        // A copy, since the pupil is const and the "T" is replaced in place.
        std::string date = line.date;
        date[10] = ' ';  // the reader made sure it is yyyy-mm-ddThh:mm:ss
        lines += name;
        // The answer is free text and goes through csvText; the others are built from numbers or
        // the checked date. Tenths of a second are split by hand: 47 gives "4,7", whose comma
        // needs no quotes because the separator is ";".
        for (const std::string& field :
             {date, std::to_string(line.niveau), std::to_string(line.a), std::to_string(line.b),
              csvText(line.reponse), std::string(line.juste ? "1" : "0"), std::to_string(line.regards),
              std::to_string(line.dixiemes / 10) + "," + std::to_string(line.dixiemes % 10)}) {
            lines += ';';
            lines += field;
        }
        lines += "\r\n";
    }
    out_.write(lines);
}

}  // namespace calquino::bilan
