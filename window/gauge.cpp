// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/gauge.h"

#include <algorithm>

#include <QPainter>

namespace calquino {

namespace {

const QColor kGround(170, 16, 170);  // also the label's own background
const QColor kFrame(0, 128, 0);
const QColor kBarFill(0, 255, 0);
const QColor kBarPen(255, 0, 0);
constexpr int kBarMargin = 2;

QFont scoreFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(64);  // 48 points on a 96 dots-per-inch screen
    font.setBold(true);
    return font;
}

}  // namespace

// The caller's font and pen come back unchanged, through the save and restore around the drawing.
void paintGauge(QPainter& painter, int W, int H, std::optional<int> t, std::optional<int> score) {
    painter.save();
    painter.fillRect(QRect(0, 0, W, H), kGround);
    if (t) {
        // The 3-pixel pen is centred on the outline (0, 0)-(W - 1, H - 1): its outer pixel falls
        // off the surface, two rows or columns show along each edge.
        painter.fillRect(QRect(0, 0, W, 2), kFrame);
        painter.fillRect(QRect(0, H - 2, W, 2), kFrame);
        painter.fillRect(QRect(0, 0, 2, H), kFrame);
        painter.fillRect(QRect(W - 2, 0, 2, H), kFrame);

        // With H = 200 and t = 50, y1 is 202 - 100 = 102 and bottom is 198, so the bar covers rows
        // 102 to 197. QRect's corner points are inclusive, hence the - 1 on the lower one.
        const int y1 = H + 2 - (H * *t / kGaugeFullScale);
        const int bottom = H - kBarMargin;
        const QRect bar(QPoint(kBarMargin, std::min(y1, bottom)),
                        QPoint(W - kBarMargin - 1, std::max(y1, bottom) - 1));
        // When y1 equals bottom the bar has no rows and is skipped: H = 200 and t = 2 give 198 for
        // both.
        if (bar.isValid()) {
            painter.fillRect(bar, kBarPen);
            // The bar is first filled in the pen colour, then covered one pixel in. A bar one or
            // two pixels thick has no inside and stays all pen colour.
            const QRect inside = bar.adjusted(1, 1, -1, -1);
            if (inside.isValid()) painter.fillRect(inside, kBarFill);
        }
    }
    if (score) {
        const QString text = QString::number(*score);
        const QFont font = scoreFont();
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        painter.setFont(font);
        painter.setPen(Qt::black);
        // drawText takes the baseline at this point, so the ascent is added to the top of the
        // centred line box.
        painter.drawText(QPoint((W - w) / 2, (H - h) / 2 + metrics.ascent()), text);
    }
    painter.restore();
}

GaugeView::GaugeView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GaugeView::setDrawing(std::optional<int> t, std::optional<int> score) {
    // Equal values, including two empty ones, cause no repaint.
    if (t == t_ && score == score_) return;
    t_ = t;
    score_ = score;
    update();
}

void GaugeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGauge(painter, width(), height(), t_, score_);
}

}  // namespace calquino
