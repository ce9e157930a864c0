// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time-and-score gauge: a purple ground with a green frame, a lime time bar that rises from
// the bottom over the 100 seconds of a play period, and the score in large black digits.

#include <optional>

#include <QWidget>

class QPainter;

namespace calquino {

inline constexpr int kGaugeFullScale = 100;

// Draws the gauge on a W x H surface. Without a time the surface shows its plain ground; a time
// t draws the frame and the bar, whose top is y1 = H + 2 - (H * t / 100) (integer division) and
// whose other edges lie 2 pixels inside the left, right and bottom edges; a score is then written
// in the middle. For t below 6 the bar's top lies under its bottom edge: the rectangle is drawn
// between the two, so only thin lines show on the two bottom rows.
void paintGauge(QPainter& painter, int W, int H, std::optional<int> t, std::optional<int> score);

// The surface of the gauge: it keeps the latest drawing, so any repaint shows it again.
class GaugeView : public QWidget {
    Q_OBJECT
public:
    explicit GaugeView(QWidget* parent = nullptr);

    void setDrawing(std::optional<int> t, std::optional<int> score);
    std::optional<int> time() const { return t_; }
    std::optional<int> score() const { return score_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> t_;
    std::optional<int> score_;
};

}  // namespace calquino
