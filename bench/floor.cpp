// The floor of the start-up and idle benchmarks: the least a Qt Widgets program does that does what
// Calquino must do at start-up and on its entry screen, and no more: a window of its size (851 x
// 674, frameless, always on top) showing one line of text in Times New Roman, a text field that has
// the keyboard (its caret blinks, as the player chooser's does on the entry screen), and a timer
// that ticks every 456 ms and changes nothing, waiting in its event loop.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.resize(851, 674);
    QLabel label(QStringLiteral("Qui joue ?"), &window);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(43);
    label.setFont(font);
    label.move(36, 322);
    QLineEdit field(&window);
    field.setGeometry(36, 400, 318, 28);
    field.setFocus();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(456);
    window.show();
    return app.exec();
}
