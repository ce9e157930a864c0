// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/answer_edit.h"

#include <QKeyEvent>
#include <QString>

#include "game/view_state.h"
#include "window/digit_keys.h"

namespace calquino {

AnswerEdit::AnswerEdit(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void AnswerEdit::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}

QVariant AnswerEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

void AnswerEdit::keyPressEvent(QKeyEvent* event) {
    const char32_t digit = digitOfKey(*event);
    char32_t key = 0;
    if (digit != 0)
        key = digit;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = kReturnKey;
    else if (event->key() == Qt::Key_Backspace)
        key = kBackspaceKey;
    else if (event->key() == Qt::Key_Delete)
        key = 0;  // an editing key, not a typed character, although X11 gives it the text DEL
    else if (!event->text().isEmpty())
        key = event->text().toUcs4().value(0);
    if (key != 0 && keyHook) {
        keyHook(key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (digit != 0) {
        // the digit marked on the key, not what the layout types (nor End or Left for the
        // number pad without Num Lock)
        const QString text(QChar(static_cast<char16_t>(digit)));
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_0 + static_cast<int>(digit - U'0'), Qt::NoModifier,
                        text, event->isAutoRepeat());
        QLineEdit::keyPressEvent(&typed);
        event->setAccepted(typed.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace calquino
