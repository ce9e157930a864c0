// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace calquino {

// A panel: a face colour, an optional 2-pixel sunken border (its inner area then starts 2 pixels
// in), an optional 1-pixel raised bevel inside, and a caption written in the middle of
// captionArea (the whole panel unless set).
class BevelPanel : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, Sunken2 };
    BevelPanel(QColor face, Border border, bool raisedBevel, QWidget* parent = nullptr);

    QPoint inner() const { return border_ == Border::Sunken2 ? QPoint(2, 2) : QPoint(0, 0); }
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionArea(const QRect& area) { captionArea_ = area; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_;
    Border border_;
    bool raisedBevel_;
    QString caption_;
    QRect captionArea_;
};

}  // namespace calquino
