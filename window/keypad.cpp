// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/keypad.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace calquino {

namespace {

// Draws a grid of push buttons and turns each click into key events for a line edit. Keypad builds
// and places the KeypadKey children, then connects their clicks to type(), which sends a press and
// a release to the target. A key is known by its char alone: '0' to '9' are digits, while the null
// char 0 is the correction key, so a plain truth test on it tells the two kinds apart.
const QColor kKeyFace(255, 255, 255);         // the card table's white
const QColor kKeyPressed(221, 255, 221);      // the pale green of the answer box after an answer
const QColor kKeyEdge(213, 255, 0);           // the lime edge of the covers
const QColor kKeyDigit(0, 0, 255);            // the answer box's blue
const QColor kCorrectionFace(252, 238, 237);  // the registration box's pink
constexpr int kGap = 5;                       // between two keys of a row
constexpr int kRowGap = 4;

// The correction key's sign: a key cap pointing left, a cross inside it.
void drawCorrection(QPainter& p, const QRectF& box, const QColor& colour) {
    const qreal h = box.height() * 0.64, w = h * 1.8;
    const QRectF r(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
    QPainterPath cap;
    cap.moveTo(r.left(), r.center().y());
    cap.lineTo(r.left() + h / 2, r.top());
    cap.lineTo(r.right(), r.top());
    cap.lineTo(r.right(), r.bottom());
    cap.lineTo(r.left() + h / 2, r.bottom());
    cap.closeSubpath();
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cap);
    // The cross is centred in the cap's rectangular part, right of the point, which takes up h /
    // 2. For a box 50 high, h is 32 and w 57.6, so the centre lies 16 + 20.8 = 36.8 from the cap's
    // left end.
    const QPointF c(r.left() + h / 2 + (w - h / 2) / 2, r.center().y());
    const qreal d = h * 0.22;
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

}  // namespace

bool hasTouchScreen() {
    for (const QInputDevice* device : QInputDevice::devices())
        if (device->type() == QInputDevice::DeviceType::TouchScreen) return true;
    return false;
}

KeypadKey::KeypadKey(char digit, QWidget* parent) : QAbstractButton(parent), digit_(digit) {
    setFocusPolicy(Qt::NoFocus);
    // The test is false only for the null char: '0' is a non-zero character and gets the name
    // "touche0".
    setObjectName(digit ? QStringLiteral("touche%1").arg(QLatin1Char(digit))
                        : QStringLiteral("toucheEffacer"));
    setText(digit ? QString(QLatin1Char(digit)) : QString());
    // The correction key has no text, its sign being painted, so it needs a spoken name of its
    // own.
    setAccessibleName(digit ? text() : QStringLiteral("effacer"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(38);
    font.setBold(true);
    setFont(font);
}

void KeypadKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45);
    // Half of the 3-pixel pen falls outside the outline; the 1.5 inset keeps it within the widget.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(kKeyEdge, 3));
    p.setBrush(isDown() ? kKeyPressed : digit_ ? kKeyFace : kCorrectionFace);
    p.drawRoundedRect(r, 8, 8);
    if (digit_) {
        p.setPen(kKeyDigit);
        p.drawText(rect(), Qt::AlignCenter, text());
    } else {
        drawCorrection(p, rect(), kKeyDigit);
    }
}

Keypad::Keypad(QLineEdit* target, QWidget* parent) : QWidget(parent), target_(target) {
    setObjectName(QStringLiteral("pave"));
    setAccessibleName(QStringLiteral("pavé numérique"));
    setFocusPolicy(Qt::NoFocus);
    const char rows[2][5] = {{'1', '2', '3', '4', '5'}, {'6', '7', '8', '9', '0'}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col) {
            auto* key = new KeypadKey(rows[row][col], this);
            // The fifth key ends at 4 * 55 + 50 = 270, the width of kKeypadBox; the third row ends
            // at 2 * 54 + 50 = 158, its height.
            key->setGeometry(col * (kKeypadKeySize + kGap), row * (kKeypadKeySize + kRowGap),
                             kKeypadKeySize, kKeypadKeySize);
        }
    auto* correction = new KeypadKey(0, this);
    correction->setGeometry(0, 2 * (kKeypadKeySize + kRowGap), kKeypadBox.width(), kKeypadKeySize);
    // Runs after the correction key is made, so that this one loop connects it along with the
    // digits.
    for (KeypadKey* key : findChildren<KeypadKey*>(Qt::FindDirectChildrenOnly))
        connect(key, &QAbstractButton::clicked, this, [this, key] { type(key->digit()); });
}

KeypadKey* Keypad::key(char digit) const {
    for (KeypadKey* key : findChildren<KeypadKey*>(Qt::FindDirectChildrenOnly))
        if (key->digit() == digit) return key;
    return nullptr;
}

void Keypad::type(char digit) {
    // The same press and release as from the keyboard, sent to the answer box whether or not it
    // holds the keyboard.
    const int code = digit ? Qt::Key_0 + (digit - '0') : Qt::Key_Backspace;
    // A line edit inserts the event's text, not its key code, so a digit must carry both: '7'
    // gives Qt::Key_7 and "7".
    const QString text = digit ? QString(QLatin1Char(digit)) : QStringLiteral("\b");
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    // sendEvent returns once the event is handled and takes no ownership, so the event can live on
    // the stack.
    QCoreApplication::sendEvent(target_, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target_, &release);
}

}  // namespace calquino
