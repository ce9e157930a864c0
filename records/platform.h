// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which system the program is built for, for the few rules of names that differ on Windows; the
// code that calls each system lives in files of its own (*_posix.cpp, *_windows.cpp).

namespace calquino {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

}  // namespace calquino
