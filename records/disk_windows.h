// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Windows disk shares with its tests: the errno value for a Windows error code, and the
// conversions of names between UTF-8 (the program) and UTF-16 (the system).

#include <string>

namespace calquino {

// ENOENT, EACCES, ENOSPC, ... for the Windows codes that have a meaning in the records; any other
// code as itself, so that its error text names it.
int errnoFromWindows(unsigned long code);

// The UTF-16 form of a UTF-8 path; err is set (ERROR_INVALID_NAME's number for bytes that are no
// UTF-8 or hold a NUL) when it has none.
std::wstring widePath(const std::string& path, int& err);

std::string utf8Name(const wchar_t* name);

}  // namespace calquino
