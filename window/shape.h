// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace calquino {

// The white card table: filled white with a 3-pixel outline inside its box.
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(QColor fill, QColor outline, int penWidth, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_, outline_;
    int penWidth_;
};

}  // namespace calquino
