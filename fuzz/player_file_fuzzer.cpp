// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the player file reader. Every input is the content of a player file:
//  - the reader's cut into header, level line and history is checked against a second cut written
//    from the line rules (CR LF, LF or CR end a line; Ctrl-Z ends the file; no extra empty line
//    after a final line ending);
//  - what the reader gives, written back by the writer, reads back the same;
//  - the player is loaded by chargeinfos from an in-memory player folder: a level line that does
//    not convert raises the conversion error and changes nothing but the history box and joueur;
//    a file that loads is played for one whole period and saved, and the saved file must be the
//    history read plus exactly one new line, at the level the period leads to.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/memory_disk.h"
#include "game/jeu.h"
#include "records/errors.h"
#include "records/player_file.h"
#include "records/whole_number.h"
#include "tests/fake_environment.h"

namespace {

using namespace calquino;
using Lines = std::vector<std::string>;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "player file fault: %s\n", what.c_str());
    std::abort();
}

void expect(bool ok, const std::string& what) {
    if (!ok) fault(what);
}

// The line rules, read another way: cut at the first Ctrl-Z, then split at every line ending.
Lines referenceLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    Lines lines;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

void checkCut(std::string_view bytes, const PlayerFileLines& read) {
    const Lines lines = referenceLines(bytes);
    expect(read.header == (lines.size() > 0 ? lines[0] : ""), "header line");
    expect(read.levelLine == (lines.size() > 1 ? lines[1] : ""), "level line");
    const Lines history(lines.size() > 2 ? lines.begin() + 2 : lines.end(), lines.end());
    expect(read.history == history, "history lines: " + std::to_string(read.history.size()) + " read, " +
                                        std::to_string(history.size()) + " expected");
    for (const auto& line : read.history)
        expect(line.find_first_of("\r\n\x1A") == std::string::npos,
               "a line holds a line ending or Ctrl-Z");
}

void checkRoundTrip(const PlayerFileLines& read) {
    const std::string written = formatPlayerFile(read.levelLine, read.history);
    const PlayerFileLines again = readPlayerFile(written);
    expect(again.header == kHeaderLine, "header written");
    expect(again.levelLine == read.levelLine, "level line written");
    expect(again.history == read.history, "history written");
}

// Loads the file as the chooser does, then plays one period and saves it.
void checkLoadPlaySave(const std::string& bytes, const PlayerFileLines& read) {
    fuzzing::MemoryDisk disk;
    disk.folders = {"m", "m/Eleves", "m/Eleves/KEMU1"};
    const std::string path = "m/Eleves/KEMU1/P";
    disk.files[path] = bytes;
    testing::FakeEnvironment env;
    Jeu jeu(env, disk, "m");
    jeu.state.niveau = 77;
    jeu.view.Form1.Caption = "before";
    jeu.view.ComboBox1.Text = "P";

    bool converted = true;
    try {
        strToInt(read.levelLine);
    } catch (const ConversionError&) {
        converted = false;
    }
    try {
        jeu.ComboBox1Change();
        expect(converted, "a level line that does not convert was loaded");
    } catch (const ConversionError& e) {
        expect(!converted, "a level line that converts failed to load");
        // The whole message, NUL bytes and what follows them included: the error box shows it.
        expect(e.message() == "\"" + read.levelLine + "\" is an invalid integer", "conversion message");
        expect(jeu.state.niveau == 77, "a failed load changed the level");
        expect(jeu.view.Memo1.Lines.empty(), "a failed load left history lines");
        expect(!jeu.view.BitBtn1.Enabled && jeu.view.Form1.Caption == "before",
               "a failed load touched the window");
        expect(jeu.state.joueur == "P", "joueur");
        return;
    }
    const std::int32_t loaded = strToInt(read.levelLine);
    expect(jeu.state.niveau == loaded, "level loaded");
    expect(jeu.view.Memo1.Lines == read.history, "history loaded");
    expect(jeu.view.BitBtn1.Enabled, "Jouer enabled");
    expect(disk.files[path] == bytes, "loading changed the file");

    // One whole period; an odd-sized file scores enough to move up a level.
    jeu.BitBtn1Click();
    jeu.commenceClick();
    const std::int32_t points = bytes.size() % 2 ? 10 : 3;
    jeu.state.points = points;
    for (int tick = 0; tick < 100; ++tick) jeu.Timer2Timer();

    std::int32_t played = loaded > 8 ? 8 : loaded;
    std::int32_t level = played;
    if (points >= 10) level = static_cast<std::int32_t>(static_cast<std::uint32_t>(played) + 1u);
    expect(jeu.state.niveau == level, "level after the period");
    expect(jeu.state.enregistre == 1, "period saved");
    Lines history = read.history;
    history.push_back(formatResultLine(env.date, played, points));
    expect(disk.files[path] == formatPlayerFile(intToStr(level), history), "saved file");
    expect(jeu.view.Memo1.Lines == history, "history reloaded after the save");
    expect(disk.files.size() == 1, "a temporary file was left");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const PlayerFileLines read = readPlayerFile(bytes);
    checkCut(bytes, read);
    checkRoundTrip(read);
    checkLoadPlaySave(bytes, read);
    return 0;
}
