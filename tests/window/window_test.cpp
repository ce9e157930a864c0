// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests: the parts are the window_*_test.cpp files beside this one.

#include "tests/window/window_test.h"

QTEST_MAIN(WindowTest)
