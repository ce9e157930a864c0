// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the Qt tests built for Windows, which run under the offscreen platform: there Qt
// knows the fonts of one folder by their own names only, and the window asks for Windows' Times
// New Roman and Arial, which Windows has and Debian has as their metric twins. Fontconfig on
// Linux and the registry of the tests' Wine prefix make the same substitution.

#include <QCoreApplication>
#include <QFont>

namespace {

void substituteWindowsFonts() {
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(substituteWindowsFonts)
