// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program starting and ending: its folder, its first registration, the display it needs,
// its screen modes, its boxes and menus in French.

#include "tests/app/program_test.h"

// First start in an empty folder: the player folder appears and the chooser asks who plays.
void ProgramTest::firstStartPreparesThePlayerFolder() {
    Started s;
    QVERIFY(QFileInfo(s.folder.filePath(QStringLiteral("Eleves/KEMU1"))).isDir());
    QCOMPARE(s.child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Qui joue ?"));
    QCOMPARE(s.child<QComboBox>("ComboBox1")->count(), 0);
    QVERIFY(s.child("Entree")->isVisible());
    QVERIFY(!s.child("BitBtn1")->isEnabled());
    QCOMPARE(s.jeu().state.joueur, std::string("null"));
    QCOMPARE(s.form().size(), QSize(851, 674));
}

// Registration by double click, typing and "Inscrire" writes the file and lets the pupil play.
void ProgramTest::registeringWritesTheFileAndEnablesJouer() {
    Started s;
    s.registerPupil(QStringLiteral("Lou"));
    QCOMPARE(fileBytes(s.playerFile("Lou")), QByteArray("*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n"));
    QVERIFY(s.child("BitBtn1")->isEnabled());
    QCOMPARE(s.child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Lou"));
    QCOMPARE(s.child<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("Tes résultats :"));
    QCOMPARE(s.form().windowTitle(),
             QStringLiteral(" Trouver le résoultat d'une somme. Tu es Lou et tu joues au niveau 1."));
}

// A listed entry, chosen, loads the file it names, whatever the bytes of its name.
void ProgramTest::listedNameThatIsNotUtf8LoadsItsFile() {
#ifdef Q_OS_WIN
    QSKIP("Windows keeps file names in UTF-16: every name it lists converts to UTF-8");
#endif
    Started s;
    const std::string name =
        "L\xE9"
        "a";
    std::ofstream(s.folder.filePath(QStringLiteral("Eleves/KEMU1/")).toStdString() + name,
                  std::ios::binary)
        << "*_*\r\n3\r\nTes r\xC3\xA9sultats :\r\nune ligne\r\n";
    s.registerPupil(QStringLiteral("Zoe"));  // the list is read again
    auto* chooser = s.child<QComboBox>("ComboBox1");
    const int index = chooser->findText(QString::fromStdString(name));
    QVERIFY(index >= 0);
    chooser->showPopup();
    QAbstractItemView* list = chooser->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(index, 0)).center());
    QCOMPARE(s.jeu().state.joueur, name);
    QCOMPARE(s.jeu().state.niveau, 3);
    QCOMPARE(s.jeu().view.Memo1.Lines, (std::vector<std::string>{"Tes r\xC3\xA9sultats :", "une ligne"}));
}

// "Plein écran" covers the screen; "Normal" gives the remembered place, not the centred one.
void ProgramTest::fullScreenThenNormal() {
    Started s;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    s.menu("MenuItem8");
    QCOMPARE(s.form().geometry(), QRect(QPoint(0, 0), screen));
    s.menu("MenuItem9");
    QCOMPARE(s.form().geometry(), QRect(110, 25, 851, 674));
    QCOMPARE(s.child("GroupBox1")->geometry().topLeft(), QPoint(19, 1));
}

// Started where no display can be opened, the program says so in one line on standard error and
// ends with code 1, instead of aborting; Qt's own options on its command line are not read, so
// "-platform offscreen" does not give it a screen either.
void ProgramTest::withoutADisplayItSaysSoInOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("Qt's -platform option")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
}

void ProgramTest::withoutADisplayItSaysSoInOneLine() {
#ifdef Q_OS_WIN
    QSKIP("Windows always has a display");
#endif
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CALQUINO_BINARY), arguments);
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program was still running without a display");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(err,
             QStringLiteral("calquino : aucun affichage graphique n'est disponible, le programme ne peut "
                            "pas démarrer.\n"));
}

void ProgramTest::deferredStyleIconsAreTheStylesOwn() {
    // The overflow icons are fetched when first drawn and the boxes' button icons are read
    // without the image-format plugins: all draw the style's own pictures, and the other standard
    // icons come from the style as before.
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(proxy);
    const QStyle* base = proxy->baseStyle();
    for (auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_MessageBoxCritical}) {
        const QIcon deferred = proxy->standardIcon(which);
        const QIcon own = base->standardIcon(which);
        QVERIFY(!deferred.isNull());
        // (Qt registers its 128-pixel button pictures, 128 x 126, as 128 x 128; read here they
        // say their own size, and draw the same.)
        if (which != QStyle::SP_DialogOkButton && which != QStyle::SP_DialogCancelButton)
            QCOMPARE(deferred.availableSizes(), own.availableSizes());
        for (int size : {8, 16, 32, 128})
            QCOMPARE(deferred.pixmap(size).toImage(), own.pixmap(size).toImage());
    }
}

// The program shows only PNG pictures: opening its two kinds of message box (the information box
// with OK, the error box with OK and "Annuler") and drawing their buttons' icons loads no
// image-format plugin. Run in a child process, since the icons compared above load them.
void ProgramTest::boxesLoadNoImageFormatPlugin() {
    QTemporaryDir folder;
    QProcess child;
    QVERIFY(runChild(child, folder.path(), "CALQUINO_TEST_BOXES"));
    QCOMPARE(child.exitCode(), 0);
    // (on Windows the child's standard output ends its lines with CR LF)
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).remove(QLatin1Char('\r')),
             QStringLiteral("boxes shown: 2\nplugins:\n"));
}

// Right-click in the registration box: Qt's own menu speaks French, whatever the system's
// language (these tests run with LANG=C and LC_ALL=C).
void ProgramTest::registrationBoxContextMenuIsFrench() {
    Started s;
    auto* edit = s.child<QLineEdit>("Edit2");
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QCoreApplication::sendEvent(edit, &event);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    menu->close();
    QCOMPARE(texts, (QStringList{"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer",
                                 "Tout sélectionner"}));
}
