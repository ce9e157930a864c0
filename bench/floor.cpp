// The floor of the start-up benchmark: the least a Qt Widgets program does to show a window of
// Calquino's size (851 x 674, frameless, always on top) and wait in its event loop.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.resize(851, 674);
    window.show();
    return app.exec();
}
