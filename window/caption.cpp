// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/caption.h"

#include <algorithm>

#include <QFontMetrics>
#include <QRect>

namespace calquino {

QString fromCaption(const std::string& caption) {
    QString text = QString::fromStdString(caption);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QSize textBox(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    if (text.isEmpty()) return QSize(1, metrics.height());
    // The null rectangle sets no limit and no wrap flag is given, so the text breaks only at its
    // newlines. This is why fromCaption turns carriage returns into newlines beforehand.
    const QRect box = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, text);
    return QSize(std::max(1, box.width()), box.height());
}

}  // namespace calquino
