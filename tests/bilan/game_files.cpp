// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Player files written by the game's own code, on the days a test chooses, for the class summary's
// tests: each result line dated by the region's short date (records/date_text, the code the game
// saves with, in the region LC_ALL or LC_TIME gives), the file laid out by the player-file format
// (records/player_file).
//
//   bilan_game_files FILE LEVEL [YYYY-MM-DD:LEVEL:POINTS]...
//   bilan_game_files --pending PLAYER_FOLDER NAME LEVEL [YYYY-MM-DD:LEVEL:POINTS]...
//
// Prints the date text of each result, one a line. With --pending, the results are not written
// into a player file but left in a pending file beside the player folder (records/pending), as a
// program that could not save them leaves them.

#include <cstdio>
#include <string>
#include <vector>

#include "records/date_text.h"
#include "records/disk.h"
#include "records/pending.h"
#include "records/player_file.h"
#include "records/whole_number.h"

int main(int argc, char** argv) {
    using namespace calquino;
    const bool pending = argc > 1 && std::string(argv[1]) == "--pending";
    const int first = pending ? 5 : 3;
    if (argc < first) {
        std::fputs(
            "usage: bilan_game_files [--pending PLAYER_FOLDER NAME | FILE] LEVEL "
            "[YYYY-MM-DD:LEVEL:POINTS]...\n",
            stderr);
        return 2;
    }
    std::vector<std::string> history{std::string(kTitleLine)};
    if (pending) history.clear();
    for (int i = first; i < argc; ++i) {
        int year = 0, month = 0, day = 0, level = 0, points = 0;
        if (std::sscanf(argv[i], "%d-%d-%d:%d:%d", &year, &month, &day, &level, &points) != 5) {
            std::fprintf(stderr, "bilan_game_files: not YYYY-MM-DD:LEVEL:POINTS: %s\n", argv[i]);
            return 2;
        }
        const std::string date = shortDateText(year, month, day);
        std::printf("%s\n", date.c_str());
        history.push_back(formatResultLine(date, level, points));
    }
    if (pending) {
        const int err = writePendingResults(systemDisk(), argv[2], {argv[3], strToInt(argv[4]), history});
        if (err != 0) std::fprintf(stderr, "bilan_game_files: pending file: error %d\n", err);
        return err == 0 ? 0 : 1;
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
