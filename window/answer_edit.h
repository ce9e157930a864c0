// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

namespace calquino {

// The answer box: every key event that carries a character goes first through keyHook, with
// Enter as kReturnKey and Backspace as kBackspaceKey; a hook that sets the key to 0 discards the
// event. A key of the top row or of the number pad is its digit (digitOfKey), and types that digit
// if the hook lets it through. Delete carries none: it always erases. The hook is a function rather
// than a signal because it must run at once and may change the key; the program sets it once.
//
// The box takes its keys as keys and nothing else: it has no input method, so a dead key, a
// compose sequence or an input method's preedit (IBus) never composes a character into it ("^"
// then 2 would give "²", which a child reads as 2). A dead key types nothing; the key after it
// is judged by its place as any other. Text an input method commits anyway is dropped.
class AnswerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AnswerEdit(QWidget* parent = nullptr);
    std::function<void(char32_t& key)> keyHook;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

}  // namespace calquino
