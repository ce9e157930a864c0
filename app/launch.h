// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program meets the process it runs in, before and just after the application object
// exists: it reads nothing from its command line, it names itself after its own file, and it
// ends with one clear line when the toolkit cannot start (no display to connect to).

namespace calquino {

// The command line handed to Qt: the program's name alone, so that Qt's own options
// (-platform, -qwindowgeometry, -reverse, ...) are never taken from it. Qt's environment
// variables still apply. Kept for the whole run, as Qt requires.
struct ToolkitArguments {
    explicit ToolkitArguments(char* programName);
    int argc = 1;
    char* argv[2];
};

// Until toolkitStarted(), Qt's messages are held back; if Qt gives up starting (it cannot open a
// display), the program writes one line on standard error instead and ends with exit code 1.
void guardToolkitStart();
// Qt has started: the messages held back are passed on, and Qt's own handling applies again.
void toolkitStarted();

// The application title (of the error box and the message boxes): the program file's name
// without folder and extension, whatever name the program was started under.
void setApplicationTitle();

}  // namespace calquino
