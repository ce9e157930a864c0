// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/picture_box.h"

#include <QPainter>

#include "window/pictures.h"

namespace calquino {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPictureName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    picture_ = QPixmap();
    decoded_ = false;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    // Decoded when first painted, and again for a window moved to a screen of another pixel
    // ratio, which takes the picture drawn for it.
    if (!decoded_ ||
        (!name_.isEmpty() && picture_.devicePixelRatio() != pictureRatio(devicePixelRatioF()))) {
        picture_ = calquino::picture(name_, devicePixelRatioF());
        decoded_ = true;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

}  // namespace calquino
