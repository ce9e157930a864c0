// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures the program carries, found by name:
//   "0" .. "5"      the cards (240 x 240, no transparency)
//   "plein", "vide" the closed and the lifted cover (240 x 240, with alpha)
//   "logo"          the logo of the entry panel (126 x 126)
//   "information"   the picture of the menu item "A propos ..." (60 x 60, with alpha)
//   "icone"         the program icon (99 x 99, opaque)
// Each one is carried twice: as drawn at its size, and drawn again at twice its size for screens
// whose device pixel ratio is above 1 (150 % and 200 % screens), so that nothing is ever shown
// scaled up from the smaller one.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace calquino {

// Decodes the named picture afresh on every call (nothing is cached). At a device pixel ratio
// above 1 it is the picture drawn at twice the size, with a device pixel ratio of 2, so that it
// covers the same device-independent pixels. An unknown name gives a null picture.
QImage pictureImage(const QString& name, qreal devicePixelRatio = 1.0);
QPixmap picture(const QString& name, qreal devicePixelRatio = 1.0);

// The device pixel ratio of the picture chosen for a screen of that ratio: 1 or 2.
qreal pictureRatio(qreal devicePixelRatio);

// The named picture at both sizes, for a window icon or a menu item; decoded when first used.
QIcon pictureIcon(const QString& name);

}  // namespace calquino
