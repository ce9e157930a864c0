// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the raised and sunken edges of the play area and the panels, and how one edge
// line is drawn.

#include <QColor>
#include <QPainter>
#include <QRect>

namespace calquino::edges {

inline const QColor kHighlight(255, 255, 255);
inline const QColor kLight(227, 227, 227);
inline const QColor kShadow(160, 160, 160);
inline const QColor kDarkShadow(105, 105, 105);

// One-pixel lines along the edges of r: top and left in one colour, bottom and right in another.
inline void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace calquino::edges
