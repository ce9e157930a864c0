// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace calquino {

// A picture control: draws its picture at its top-left corner, at natural size, and nothing
// else; where the picture is transparent or the box larger, what lies below shows. On a screen
// whose device pixel ratio is above 1 it shows the picture drawn at twice the size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Takes the catalogue picture of that name, unless it is already the one on show. The picture
    // is decoded when the control is next painted: a card chosen while the entry panel covers it
    // costs nothing until it is seen.
    void setPictureName(const QString& name);
    QString pictureName() const { return name_; }

signals:
    // A cover's: the control under the pointer became, or stopped being, this one, as found at
    // a pointer event (a move, a button press or release) over the window (TForm1 finds it).
    void pointerEntered();
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QPixmap picture_;
    bool decoded_ = true;
};

}  // namespace calquino
