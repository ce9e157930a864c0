// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/bevel_panel.h"

#include <QPainter>

#include "window/edges.h"

namespace calquino {

using namespace edges;

BevelPanel::BevelPanel(QColor face, Border border, bool raisedBevel, QWidget* parent)
    : QWidget(parent), face_(face), border_(border), raisedBevel_(raisedBevel) {
    // paintEvent fills the whole rectangle with face_ before drawing anything else, so Qt need not
    // erase the background first. This relies on face_ being an opaque colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), face_);
    QRect r = rect();
    if (border_ == Border::Sunken2) {
        drawEdge(p, r, kShadow, kHighlight);
        drawEdge(p, r.adjusted(1, 1, -1, -1), kDarkShadow, kLight);
        // Puts the bevel inside the two border lines: in a 100 x 40 panel, r shrinks from (0,
        // 0)-(99, 39) to (2, 2)-(97, 37), in step with inner().
        r.adjust(2, 2, -2, -2);
    }
    if (raisedBevel_) drawEdge(p, r, kHighlight, kShadow);
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        const QRect area = captionArea_.isNull() ? rect() : captionArea_;
        p.drawText(area, Qt::AlignCenter, caption_);
    }
}

}  // namespace calquino
