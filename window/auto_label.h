// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace calquino {

// A label that sizes itself to its text, keeping its top-left corner. The text is measured when
// it or the font changes, not at every caption set with the same text. While its window is not on
// the screen (before it first shows, or minimised) the measuring waits for fitWaiting(), which the
// window calls when it is exposed, before it paints: measuring loads the label's font, which would
// otherwise hold the window back at start-up.
class AutoLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoLabel(QWidget* parent = nullptr);
    void setCaption(const QString& text);
    void fitText();
    void fitWaiting();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitWhenShown();

    bool fitted_ = false;
    bool waiting_ = false;
};

}  // namespace calquino
