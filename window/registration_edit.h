// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QMouseEvent>

namespace calquino {

// The registration box: a double click emits doubleClicked after the usual selection.
class RegistrationEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit RegistrationEdit(QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace calquino
