#pragma once
// The class's results as a table for a spreadsheet: UTF-8, ";" between fields, fields quoted as
// RFC 4180 says (a field holding ";", a double quote, CR or LF is put between double quotes, its
// double quotes doubled), every line ending with CR LF. A header "eleve;date;niveau;points", then
// one line per result, the date as yyyy-mm-dd. Lines are written as the pupils are added.

#include "bilan/output.h"
#include "bilan/pupil.h"

namespace calquino::bilan {

class ResultTable {
public:
    explicit ResultTable(Output& out);
    void add(const Pupil& pupil);

private:
    Output& out_;
};

}  // namespace calquino::bilan
