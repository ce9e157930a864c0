// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// calquino-bilan-boite TEXT: the message box of calquino-bilan --open on Linux, when no page can be
// opened. A program of its own so that the summary itself loads Qt Core alone: Qt Widgets and what
// it brings (the display, the fonts) doubled the time of every summary for a box that shows only
// when something went wrong. Closed with its button; it always ends with 0.
#include <QApplication>
#include <QMessageBox>
#include <QString>

int main(int argc, char** argv) {
    const QString text = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    int programOnly = 1;  // Qt never reads the text as one of its options (-style, -platform...)
    QApplication gui(programOnly, argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Bilan de la classe"), text, QMessageBox::Ok);
    box.exec();
    return 0;
}
