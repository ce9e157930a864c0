// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auto_label.h"

#include <QEvent>
#include <QWindow>

#include "window/caption.h"

namespace calquino {

AutoLabel::AutoLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    // Its size comes from its text alone: showing it must not give it its size hint first, as Qt
    // does for a child never resized, which would measure the text before the window is shown.
    setAttribute(Qt::WA_Resized);
}

void AutoLabel::setCaption(const QString& text) {
    if (text == this->text() && (fitted_ || waiting_)) return;
    setText(text);
    fitWhenShown();
}

void AutoLabel::fitText() {
    const QSize size = textBox(font(), text());
    if (size != this->size()) resize(size);
    fitted_ = true;
    waiting_ = false;
}

void AutoLabel::fitWaiting() {
    if (waiting_) fitText();
}

void AutoLabel::fitWhenShown() {
    const QWindow* shown = window()->windowHandle();
    if (shown && shown->isExposed()) {
        fitText();
    } else {
        fitted_ = false;
        waiting_ = true;
    }
}

void AutoLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && (fitted_ || waiting_)) fitWhenShown();
}

}  // namespace calquino
