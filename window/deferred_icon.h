// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An icon made the first time it is drawn, measured or asked for a picture, not when it is set:
// a menu item's or a hidden button's icon then costs nothing at start-up.

#include <QIcon>
#include <functional>

namespace calquino {

// An icon that calls `make` once, on its first use, and is that icon from then on. It says it is
// not null without making it: give it only icons that exist.
QIcon deferredIcon(std::function<QIcon()> make);

}  // namespace calquino
