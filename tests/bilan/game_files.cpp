// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Player files written by the game's own code, on the days a test chooses, for the class summary's
// tests: each result line dated by the region's short date (records/date_text, the code the game
// saves with, in the region LC_ALL or LC_TIME gives), the file laid out by the player-file format
// (records/player_file).
//
//   bilan_game_files FILE LEVEL [YYYY-MM-DD:LEVEL:POINTS]...
//
// Prints the date text of each result, one a line.

#include <cstdio>
#include <string>
#include <vector>

#include "records/date_text.h"
#include "records/player_file.h"

int main(int argc, char** argv) {
    using namespace calquino;
    if (argc < 3) {
        std::fputs("usage: bilan_game_files FILE LEVEL [YYYY-MM-DD:LEVEL:POINTS]...\n", stderr);
        return 2;
    }
    std::vector<std::string> history{std::string(kTitleLine)};
    for (int i = 3; i < argc; ++i) {
        int year = 0, month = 0, day = 0, level = 0, points = 0;
        if (std::sscanf(argv[i], "%d-%d-%d:%d:%d", &year, &month, &day, &level, &points) != 5) {
            std::fprintf(stderr, "bilan_game_files: not YYYY-MM-DD:LEVEL:POINTS: %s\n", argv[i]);
            return 2;
        }
        const std::string date = shortDateText(year, month, day);
        std::printf("%s\n", date.c_str());
        history.push_back(formatResultLine(date, level, points));
    }
    const std::string bytes = formatPlayerFile(argv[2], history);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
