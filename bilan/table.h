// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class's results as tables for a spreadsheet: UTF-8 starting with a byte order mark (so that
// a double click opens accented names right in the common office suites), ";" between fields, fields quoted as
// RFC 4180 says (a field holding ";", a double quote, CR or LF is put between double quotes, its
// double quotes doubled), every line ending with CR LF. A text that a spreadsheet would take for
// a formula (one that begins with "=", "+", "-", "@", a tab or a CR, such as a pupil's name) gets
// a zero-width space in front (kFormulaGuard), so it stays text. Lines are written as the pupils are added; files that
// are not pupils are in neither table.
//
// ResultTable: a header "eleve;date;niveau;points", then one line per result, the date as
// yyyy-mm-dd.
// DetailTable: a header "eleve;date;niveau;a;b;reponse;juste;regards;secondes", then one line per
// judged answer of the detail files, the date and time as yyyy-mm-dd hh:mm:ss and the seconds
// with a decimal comma, as a French spreadsheet reads them.

#include <string>
#include <string_view>

#include "bilan/output.h"
#include "bilan/pupil.h"

namespace calquino::bilan {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class ResultTable {
public:
    explicit ResultTable(Output& out);
    void add(const Pupil& pupil);

private:
    Output& out_;
};

class DetailTable {
public:
    explicit DetailTable(Output& out);
    void add(const Pupil& pupil);

private:
    Output& out_;
};

}  // namespace calquino::bilan
