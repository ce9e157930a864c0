// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/shape.h"

#include <QPainter>

namespace calquino {

// Draws an outlined rectangle as two fills, one over the other.
Shape::Shape(QColor fill, QColor outline, int penWidth, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline), penWidth_(penWidth) {
    // Qt no longer erases the background, so paintEvent must cover the whole box, as its first
    // fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), outline_);
    p.fillRect(rect().adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_), fill_);
}

}  // namespace calquino
