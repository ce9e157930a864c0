#include "bilan/table.h"

#include <cstdio>

namespace calquino::bilan {

namespace {

std::string field(std::string_view text) {
    std::string value = validUtf8(text);
    if (value.find_first_of(";\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string isoDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace

ResultTable::ResultTable(Output& out) : out_(out) {
    out_.write("eleve;date;niveau;points\r\n");
}

void ResultTable::add(const Pupil& pupil) {
    if (pupil.results.empty()) return;
    const std::string name = field(pupil.name);
    std::string lines;
    for (const Result& result : pupil.results) {
        lines += name;
        lines += ';';
        lines += isoDate(result.date);
        lines += ';';
        lines += std::to_string(result.level);
        lines += ';';
        lines += std::to_string(result.points);
        lines += "\r\n";
    }
    out_.write(lines);
}

}  // namespace calquino::bilan
