// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results and answer lines that a program could not save before it ended (the share cut off, the
// lock held by a computer that froze): each is kept in a file of its own in the folder EnAttente
// beside the player folder (Eleves/EnAttente/, which the chooser never lists), and the next save
// of that pupil, from any computer, puts it into the pupil's files and removes it.
//
// A pending file is UTF-8 with LF line ends: a first line that says what it holds ("calquino
// resultats" or "calquino reponses"), the pupil's name, then for results the level line to write
// and the history lines to add, for answers the detail lines to add. It is written whole under
// a name of its own and renamed into place, so a reader never sees half of one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/details.h"

namespace calquino {

class Disk;

inline constexpr std::string_view kPendingFolderName = "EnAttente";

// "Eleves/EnAttente/" for "Eleves/KEMU1/".
std::string pendingFolder(const std::string& playerFolder);

struct PendingResults {
    std::string pupil;
    std::int32_t niveau = 1;         // the level line to write
    std::vector<std::string> lines;  // history lines to add, in order
};

struct PendingAnswers {
    std::string pupil;
    std::vector<DetailLine> lines;
};

// Writes a new pending file; 0 or the errno of the failure (nothing is left then).
int writePendingResults(Disk& disk, const std::string& playerFolder, const PendingResults& results);
int writePendingAnswers(Disk& disk, const std::string& playerFolder, const PendingAnswers& answers);

// The pending files of a pupil (every pupil's when pupil is empty), in the order of their names,
// with the path of each. Files that cannot be read or are not pending files are passed over.
struct FoundPendingResults {
    std::string path;
    PendingResults results;
};
struct FoundPendingAnswers {
    std::string path;
    PendingAnswers answers;
};
std::vector<FoundPendingResults> findPendingResults(Disk& disk, const std::string& playerFolder,
                                                    const std::string& pupil);
std::vector<FoundPendingAnswers> findPendingAnswers(Disk& disk, const std::string& playerFolder,
                                                    const std::string& pupil);

// The bytes of a pending file, and back (false when the bytes are not such a file).
std::string formatPendingResults(const PendingResults& results);
bool parsePendingResults(std::string_view bytes, PendingResults& results);
std::string formatPendingAnswers(const PendingAnswers& answers);
bool parsePendingAnswers(std::string_view bytes, PendingAnswers& answers);

}  // namespace calquino
