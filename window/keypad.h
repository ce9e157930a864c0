// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keypad on the play screen, for a pupil at a touch screen or an interactive board with no
// keyboard at hand: the ten digits and a correction key, in the free band left of the answer
// panel. The window shows it only when the computer has a touch screen (hasTouchScreen). A key
// acts exactly as the same key typed in the answer box: it is sent to the box as a key press, so
// it goes through the box's filter and its three-character limit; Enter stays with "Vérifier".
// No key takes the keyboard from the control that holds it.

#include <QAbstractButton>
#include <QRect>
#include <QWidget>

class QLineEdit;

namespace calquino {

// Where the keypad lies in the play area's inner area: between the card table (whose bottom
// edge is at 460) and the bottom of the inner area (628), and from the left edge to the answer
// panel (289). Three rows of 50-pixel keys: 1 to 5, 6 to 0, then the correction key.
inline constexpr QRect kKeypadBox{9, 466, 270, 158};
inline constexpr int kKeypadKeySize = 50;

// Whether Qt lists a touch screen among the computer's input devices.
bool hasTouchScreen();

class KeypadKey : public QAbstractButton {
    Q_OBJECT
public:
    // digit: '0' to '9', or 0 for the correction key
    KeypadKey(char digit, QWidget* parent);
    char digit() const { return digit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char digit_;
};

class Keypad : public QWidget {
    Q_OBJECT
public:
    // The keys type into target.
    Keypad(QLineEdit* target, QWidget* parent);

    // The key of that digit ('0' to '9'), or the correction key for 0.
    KeypadKey* key(char digit) const;

private:
    void type(char digit);

    QLineEdit* target_;
};

}  // namespace calquino
