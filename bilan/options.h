// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of calquino-bilan: its options, their errors and the help text.

#include <string>
#include <vector>

#include "records/player_io.h"

namespace calquino::bilan {

struct Options {
    std::vector<std::string> html;  // "-" is standard output
    std::string csv;
    std::string csvDetails;
    std::string sheets;  // --fiches
    std::string pupil;   // --eleve
    bool pupilGiven = false;
    bool open = false;
    std::string folder = playerFolderPath();
};

// A command line that cannot be run; the message in French.
struct UsageError {
    std::string message;
};

enum class Request {
    Summary,  // write what options say
    Help,     // --help came before any error: print usage() and stop
    Version,  // --version came before any error
};

// Reads the arguments that follow the program's name into options; throws UsageError. Without
// --html, --csv, --csv-details, --fiches nor --open, the page goes to standard output ("-").
Request parseOptions(const std::vector<std::string>& arguments, Options& options);

// The help text; the folders' names come from the player records.
std::string usage();

}  // namespace calquino::bilan
