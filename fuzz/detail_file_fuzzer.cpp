// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the detail file reader. Every input is the content of a pupil's detail file:
//  - every answer line read holds what the writer can write (a date of the right form, terms from
//    0 to 5, no tab or line ending in the answer, no negative count or time), and written back by
//    formatDetailLine it reads back the same;
//  - one answer appended to the file by appendDetailLine, from an in-memory player folder, leaves
//    the file's earlier bytes as they were, and the file then reads as the answers it held (a
//    torn last line closed by the line break the append puts first) followed by the new one; the
//    player's lock is given up afterwards.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/memory_disk.h"
#include "records/details.h"

namespace {

using namespace calquino;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "detail file fault: %s\n", what.c_str());
    std::abort();
}

void expect(bool ok, const std::string& what) {
    if (!ok) fault(what);
}

bool digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

void checkLine(const DetailLine& line) {
    const std::string_view d = line.date;
    expect(d.size() == 19 && digitsAt(d, 0, 4) && d[4] == '-' && digitsAt(d, 5, 2) && d[7] == '-' &&
               digitsAt(d, 8, 2) && d[10] == 'T' && digitsAt(d, 11, 2) && d[13] == ':' &&
               digitsAt(d, 14, 2) && d[16] == ':' && digitsAt(d, 17, 2),
           "date read: " + line.date);
    expect(line.a >= 0 && line.a <= 5 && line.b >= 0 && line.b <= 5, "terms read");
    expect(line.reponse.find_first_of("\t\r\n") == std::string::npos,
           "answer holds a tab or a line ending");
    expect(line.regards >= 0 && line.dixiemes >= 0, "negative peeks or time");
    const std::string written = formatDetailLine(line);
    expect(!written.empty() && written.back() == '\n', "line written without its LF");
    const auto again = parseDetailLine(std::string_view(written).substr(0, written.size() - 1));
    expect(again.has_value() && *again == line,
           "a line read does not read back once written: " + written);
}

void checkAppend(const std::string& bytes, const std::vector<DetailLine>& read) {
    fuzzing::MemoryDisk disk;
    disk.folders = {"m", "m/Eleves", "m/Eleves/KEMU1", "m/Eleves/Details"};
    const std::string path = detailPath("m/Eleves/KEMU1/", "P");
    expect(path == "m/Eleves/Details/P.tsv", "detail path");
    disk.files[path] = bytes;

    DetailLine line;
    line.date = "2026-01-05T09:14:03";
    line.niveau = static_cast<std::int32_t>(bytes.size() % 9);
    line.a = 2;
    line.b = 4;
    line.reponse = bytes.substr(0, 6);  // tabs and line endings become blanks
    line.juste = bytes.size() % 2 == 0;
    line.regards = 1;
    line.dixiemes = 47;
    expect(appendDetailLine(disk, "m/Eleves/KEMU1/", "P", line) == 0, "append failed");

    const std::string& after = disk.files[path];
    expect(after.compare(0, bytes.size(), bytes) == 0, "the append changed earlier bytes");
    const bool torn = !bytes.empty() && bytes.back() != '\n';
    std::vector<DetailLine> expected = torn ? readDetailLines(bytes + "\n") : read;
    for (char& c : line.reponse)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    expected.push_back(line);
    expect(readDetailLines(after) == expected, "answers after the append");
    for (const auto& [name, contents] : disk.files)
        expect(name == path, "a file left beside the detail file: " + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<DetailLine> read = readDetailLines(bytes);
    std::size_t breaks = 0;
    for (char c : bytes) breaks += c == '\n';
    expect(read.size() <= breaks, "more answers than lines");
    for (const DetailLine& line : read) checkLine(line);
    checkAppend(bytes, read);
    return 0;
}
