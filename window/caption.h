// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions of the rules as Qt text, and the box a label takes for its text.

#include <string>

#include <QFont>
#include <QSize>
#include <QString>

namespace calquino {

// A caption of the rules (a carriage return starts a new line) as Qt text, and back.
QString fromCaption(const std::string& caption);

// The size a label takes for its text: the widest line and the height of all lines. An empty
// text keeps a width of 1 and the height of one line.
QSize textBox(const QFont& font, const QString& text);

}  // namespace calquino
