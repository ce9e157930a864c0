// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/play_area.h"

#include <QColor>
#include <QPainter>

#include "window/edges.h"

namespace calquino {

using namespace edges;

PlayArea::PlayArea(QWidget* parent) : QGroupBox(parent) {
    setFlat(true);
}

void PlayArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 64, 0));
    // an etched line around the area, its top at the middle of an (empty) title line
    const QRect line = rect().adjusted(0, 7, 0, 0);
    drawEdge(p, line, kShadow, kHighlight);
    drawEdge(p, line.adjusted(1, 1, -1, -1), kHighlight, kShadow);
}

}  // namespace calquino
