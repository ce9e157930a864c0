// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up and idle benchmarks: the least a Qt Widgets program does that does what
// Calquino must do at start-up and on its entry screen, and no more: a window of its size (851 x
// 674, frameless, always on top) holding one text field where the player chooser stands, showing
// "Qui joue ?" in Times New Roman of 43 pixels, with the keyboard (so its caret blinks, as the
// chooser's does), and a timer that ticks every 456 ms and changes nothing, waiting in its event
// loop.
//
// Without a window manager a shown window does not take the keyboard until it asks for it, so the
// floor asks, as the program does; otherwise its caret would never blink and the floor would idle
// for less than any program with a text field can.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.resize(851, 674);
    QLineEdit field(QStringLiteral("Qui joue ?"), &window);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(43);
    field.setFont(font);
    field.setGeometry(36, 322, 318, 57);
    field.setFocus();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(456);
    window.show();
    window.activateWindow();
    return app.exec();
}
