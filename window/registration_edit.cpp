// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/registration_edit.h"

namespace calquino {

// A text field that reports a double click once the base class has handled it, so slots find the
// selection made.
RegistrationEdit::RegistrationEdit(QWidget* parent) : QLineEdit(parent) {}

void RegistrationEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

}  // namespace calquino
