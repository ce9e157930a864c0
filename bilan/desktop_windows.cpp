// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// shellapi.h needs the types of windows.h before it
#include <shellapi.h>

#include "bilan/desktop.h"

namespace calquino::bilan {

void keepFreedMemory() {}

// Windows hands argv over in the ANSI code page, which has no "ő" and gives "é" a byte that is not
// UTF-8; the command line's own UTF-16 text, as Qt reads it, is taken in UTF-8 instead.
std::vector<std::string> commandLine(int, char**) {
    std::vector<std::string> utf8;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) utf8.push_back(arguments[i].toStdString());
    return utf8;
}

// The page opens in the browser Windows associates with web pages.
std::string openInBrowser(const std::string& path) {
    if (reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open",
                          reinterpret_cast<const wchar_t*>(
                              QDir::toNativeSeparators(QString::fromStdString(path)).utf16()),
                          nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
        return "le navigateur ne peut pas être lancé\u00A0; la page est " + path;
    return {};
}

// The system's own box: Qt Widgets is not linked on Windows.
void showBox(const std::string& text) {
    const std::wstring title = L"Bilan de la classe";
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(QString::fromStdString(text).utf16()),
                title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace calquino::bilan
