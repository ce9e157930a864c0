// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// calquino: the program. It takes no command-line arguments and reads no configuration; the
// player files are kept below the folder it is started in.

#include <QApplication>
#include <exception>

#include "app/launch.h"
#include "app/program.h"
#include "app/qt_french.h"
#include "app/toolkit.h"
#include "records/errors.h"

namespace {

// Last line of defence: an exception that reaches the event loop from anywhere but the wired
// operations is reported in the same error box, never allowed to end the program.
// The box is owned by the main window, so that it stays in front of that always-on-top window.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    QWidget* mainWindow = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            calquino::showErrorBox(mainWindow, QString::fromStdString(calquino::errorMessage(e)));
        } catch (...) {
            calquino::showErrorBox(mainWindow, QString::fromUtf8(calquino::kUnexpectedError));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    static calquino::ToolkitArguments arguments(argc > 0 ? argv[0] : nullptr);
    calquino::guardToolkitStart();
    Application app(arguments.argc, arguments.argv);
    calquino::toolkitStarted();
    calquino::setApplicationTitle();
    calquino::setUpToolkit();
    calquino::installQtFrench();
    calquino::Program program;
    app.mainWindow = &program.form();
    program.start();
    app.exec();
    return 0;
}
