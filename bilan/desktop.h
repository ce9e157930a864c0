// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What calquino-bilan asks of the desktop, which each system does its own way: the command line in
// UTF-8, the browser, the message box, the C library's memory. One file per system:
// desktop_posix.cpp, desktop_windows.cpp.

#include <string>
#include <vector>

namespace calquino::bilan {

// Tunes the C library's memory for reading the pupils one after the other; before anything else.
void keepFreedMemory();

// The arguments that follow the program's name, in UTF-8; once the core application is made.
std::vector<std::string> commandLine(int argc, char** argv);

// Opens a page in the desktop's browser; the error, in French, or empty.
std::string openInBrowser(const std::string& path);

// The last resort of --open: a message box, when no page could be opened. It returns once the box
// is closed.
void showBox(const std::string& text);

}  // namespace calquino::bilan
