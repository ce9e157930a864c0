// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QPoint>

namespace calquino {

// The play area: a dark green group frame without title, an etched line around it. Its inner
// area, in which its children are placed, lies 2 pixels inside the left, right and bottom edges
// and 16 pixels below the top edge.
class PlayArea : public QGroupBox {
    Q_OBJECT
public:
    static constexpr QPoint kInner{2, 16};
    explicit PlayArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace calquino
