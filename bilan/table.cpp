#include "bilan/table.h"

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

// yyyy-mm-dd; a result's date always has a four-digit year.
void appendIsoDate(std::string& out, const Date& date) {
    const auto two = [&out](int value) {
        out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
    };
    two(date.year / 100);
    two(date.year % 100);
    out += '-';
    two(date.month);
    out += '-';
    two(date.day);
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
        appendIsoDate(lines, result.date);
        lines += ';';
        lines += std::to_string(result.level);
        lines += ';';
        lines += std::to_string(result.points);
        lines += "\r\n";
    }
    out_.write(lines);
}

}  // namespace calquino::bilan
