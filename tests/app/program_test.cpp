// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program tests (the program_*_test.cpp files beside this one), or a child of one: a start
// of the program of its own.

#include "tests/app/program_test.h"

// The child of cancelInTheErrorBoxEndsTheProgramAtOnce: a period with a point, then "3." and Cancel.
static int cancelChild() {
    Started s(true);
    s.playing();
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    s.tick("Timer3", 7);
    BoxCloser closer(QMessageBox::Cancel);
    QTimer::singleShot(0, [] {
        std::fputs("box shown\n", stdout);
        std::fflush(stdout);
    });
    s.typeAnswer(QStringLiteral("3."));
    s.key(Qt::Key_Return);
    std::fputs("went on\n", stdout);
    s.menu("MenuItem4");
    return 0;
}

// The child of boxesLoadNoImageFormatPlugin: the error box, then the information box; then the
// image-format plugins the process maps.
static int boxesChild() {
    {
        Started s(true);
        BoxCloser closer;
        s.playing();
        s.typeAnswer(QStringLiteral("3."));
        s.key(Qt::Key_Return);
        s.menu("MenuItem2");
        // On a desktop the boxes' buttons show the style's icons; the offscreen platform shows
        // buttons without icons, so they are drawn here.
        for (auto which : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton})
            QApplication::style()->standardIcon(which).pixmap(16);
        std::printf("boxes shown: %d\nplugins:", static_cast<int>(closer.seen.size()));
    }
    // (the Windows build links Qt and its plugins into the program: no plugin file is mapped)
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/imageformats/") != std::string::npos)
            std::printf(" %s", line.substr(line.rfind('/') + 1).c_str());
    std::printf("\n");
    return 0;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("calquino"));
    calquino::setUpToolkit();  // as the program does
    calquino::installQtFrench();
    if (qEnvironmentVariableIsSet("CALQUINO_TEST_CANCEL")) return cancelChild();
    if (qEnvironmentVariableIsSet("CALQUINO_TEST_BOXES")) return boxesChild();
    ProgramTest test;
    return QTest::qExec(&test, argc, argv);
}
