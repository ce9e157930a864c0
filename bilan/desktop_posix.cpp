// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QString>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bilan/desktop.h"

namespace calquino::bilan {

void keepFreedMemory() {
#ifdef __GLIBC__
    // The pupils are read one after the other, each into a few megabytes that are freed before the
    // next: by default the C library gives them back to the system and asks for them again, and the
    // system clears every page each time, which took a third of the time of a class of 500. Kept,
    // they are reused; the peak stays that of the largest pupil.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

std::vector<std::string> commandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string openInBrowser(const std::string& path) {
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(path)}))
        return "le navigateur ne peut pas être lancé (xdg-open)\u00A0; la page est " + path;
    return {};
}

// Without a display (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), standard error has said it all.
void showBox(int argc, char** argv, const std::string& text) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    QApplication gui(argc, argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Bilan de la classe"),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace calquino::bilan
