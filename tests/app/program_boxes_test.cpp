// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The peeks, the answers and the message boxes over the window.

#include "tests/app/program_test.h"

// Peeks come from pointer moves; a right answer with Enter scores and shows in the gauge; a wrong
// one shows "NON" and the result, with the box disabled.
void ProgramTest::peeksAnswersAndTheGauge() {
    Started s;
    s.playing();
    Jeu& j = s.jeu();
    s.pointerOnTable();
    s.pointerOn("Image3");
    QCOMPARE(j.state.regards, 1);
    QCOMPARE(j.view.Image3.Picture, std::string("vide"));
    s.pointerOn("Image4");
    QCOMPARE(j.view.Image3.Picture, std::string("plein"));  // leaving a cover closes it
    s.pointerOnTable();
    QCOMPARE(j.state.regards, 2);

    s.typeAnswer(QString::number(j.state.somme));
    s.key(Qt::Key_Return);
    QCOMPARE(j.state.points, 1);
    QCOMPARE(j.view.gauge.score, std::optional<int>(1));
    QCOMPARE(s.child<QTimer>("Timer3")->interval(), 100);

    s.tick("Timer3", 7);
    QCOMPARE(j.state.repondu, 0);
    QCOMPARE(s.child<QLineEdit>("Edit1")->text(), QString());
    s.typeAnswer(QString::number((j.state.somme + 1) % 10));
    s.key(Qt::Key_Return);
    QVERIFY(s.child("Label3")->isVisible());
    QCOMPARE(s.child<QLabel>("Label3")->text(), QStringLiteral("NON"));
    QVERIFY(s.child("Label2")->isVisible());
    QVERIFY(!s.child("Edit1")->isEnabled());
    QCOMPARE(s.child<QTimer>("Timer3")->interval(), 400);
    QCOMPARE(j.state.points, 1);
}

// "3." can be typed; confirming it opens the error box, and after OK the problem is still open.
// The box's buttons are the ones its French warning names: OK by default, Cancel as "Annuler".
void ProgramTest::answerThreeDotOpensTheErrorBoxAndLeavesTheProblemOpen() {
    Started s;
    s.playing();
    BoxCloser closer;
    QString buttons;
    closer.onBox = [&](QMessageBox* box) {
        buttons = QStringLiteral("icon %1, default %2, escape %3")
                      .arg(box->icon())
                      .arg(box->defaultButton()->text())
                      .arg(box->escapeButton()->text());
    };
    s.typeAnswer(QStringLiteral("3."));
    s.key(Qt::Key_Return);
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(closer.seen[0].startsWith(QStringLiteral("calquino: \"3.\" is an invalid integer")));
    QVERIFY(closer.seen[0].contains(QStringLiteral("Annuler pour arrêter le programme")));
    QCOMPARE(buttons, QStringLiteral("icon %1, default OK, escape Annuler").arg(QMessageBox::Critical));
    QCOMPARE(s.jeu().state.repondu, 0);
    QVERIFY(s.child("Edit1")->isEnabled());
    QCOMPARE(s.child<QLineEdit>("Edit1")->text(), QStringLiteral("3."));

    // corrected, the same problem is judged
    QTest::keyClick(s.child("Edit1"), Qt::Key_Backspace);
    QTest::keyClick(s.child("Edit1"), Qt::Key_Backspace);
    s.typeAnswer(QString::number(s.jeu().state.somme));
    QCOMPARE(s.child<QLineEdit>("Edit1")->text(), QString::number(s.jeu().state.somme));
    QTest::keyClick(s.child("Edit1"), Qt::Key_Return);
    QCOMPARE(s.jeu().state.repondu, 1);
    QCOMPARE(s.jeu().state.points, 1);
}

// After a message box the keyboard goes back to the answer box when it is open: a pupil who
// clicked "Vérifier" on an empty box, or on "3.", types the next digits into the box, not into
// the button that opened the box (where Enter would only open the box again).
void ProgramTest::keyboardReturnsToTheAnswerBoxAfterABox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::newRow("Tu n'as rien écrit") << QString() << QStringLiteral("calquino: Tu n'as rien écrit");
    QTest::newRow("error box") << QStringLiteral("3.")
                               << QStringLiteral("calquino: \"3.\" is an invalid integer");
}

void ProgramTest::keyboardReturnsToTheAnswerBoxAfterABox() {
    QFETCH(QString, typed);
    QFETCH(QString, box);
    Started s;
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    s.playing();
    auto* answer = s.child<QLineEdit>("Edit1");
    s.typeAnswer(typed);
    {
        BoxCloser closer;
        QTest::mouseClick(s.child("BitBtn5"), Qt::LeftButton);
        QCOMPARE(closer.seen.size(), 1);
        QVERIFY2(closer.seen[0].startsWith(box), qPrintable(closer.seen[0]));
    }
    // the control that gets the keyboard when the window is active again
    QWidget* keyboard = s.form().focusWidget();
    QVERIFY2(keyboard == answer, qPrintable(QStringLiteral("the keyboard goes to %1")
                                                .arg(keyboard ? keyboard->objectName() : QString())));
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QCOMPARE(answer->text(), typed + QStringLiteral("4"));
}

// A message box reacts only to a key pressed while it is shown. Enter held in the answer box
// across the end of a period, or on "3." whose error box it opened, does not close the box,
// however the server repeats it (marked pairs, presses alone, or release and press pairs with one
// timestamp that Qt left unmarked), nor when it comes up; Enter pressed and released in the box
// does.
void ProgramTest::aKeyHeldFromBeforeABoxDoesNotCloseIt_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("repeats");
    const std::pair<const char*, const char*> boxes[] = {{"end box", ""}, {"error box", "3."}};
    const std::pair<const char*, Started::Repeats> styles[] = {
        {"marked pairs", Started::Repeats::FlaggedPairs},
        {"presses", Started::Repeats::PressesOnly},
        {"unmarked pairs", Started::Repeats::UnflaggedPairs}};
    for (const auto& [box, answer] : boxes)
        for (const auto& [style, repeats] : styles)
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(box), QLatin1String(style))))
                << QString::fromUtf8(answer) << static_cast<int>(repeats);
}

void ProgramTest::aKeyHeldFromBeforeABoxDoesNotCloseIt() {
    QFETCH(QString, answer);
    QFETCH(int, repeats);
    const auto style = static_cast<Started::Repeats>(repeats);
    Started s;
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    s.playing();
    s.typeAnswer(answer);

    QPointer<QMessageBox> first;
    bool opened = false;
    bool stayed = false;
    bool freshEnterClosed = false;
    QTimer poll;
    // Any box but the first one (opened again by a repeat that closed the first) is closed.
    QTimer others;
    QObject::connect(&others, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != first && first) box->button(QMessageBox::Ok)->click();
    });
    others.start(5);
    // Inside the box's own event loop, once it shows: the key's repeats and its release, then a
    // fresh Enter.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (first || !box || !box->isVisible()) return;
        first = box;
        opened = true;
        poll.stop();
        quint64 t = s.nextTimestamp(500);
        for (int i = 0; i < 10 && first; ++i, t = s.nextTimestamp(33)) {
            if (style != Started::Repeats::PressesOnly)
                s.windowKey(QEvent::KeyRelease, Qt::Key_Return, t,
                            style == Started::Repeats::FlaggedPairs);
            s.windowKey(QEvent::KeyPress, Qt::Key_Return, t, style == Started::Repeats::FlaggedPairs);
            QTest::qWait(2);
        }
        if (first) s.windowKey(QEvent::KeyRelease, Qt::Key_Return, s.nextTimestamp(10));
        s.settleKeys();
        stayed = first && first->isVisible();
        if (stayed) {
            s.windowKey(QEvent::KeyPress, Qt::Key_Return, s.nextTimestamp(400));
            s.windowKey(QEvent::KeyRelease, Qt::Key_Return, s.nextTimestamp(90));
            s.settleKeys();
            freshEnterClosed = !first || !first->isVisible();
        }
        if (first && first->isVisible()) first->button(QMessageBox::Ok)->click();
    });
    poll.start(5);
    // Enter goes down in the answer box; the period ends while it is held
    s.windowKey(QEvent::KeyPress, Qt::Key_Return, s.nextTimestamp(1000));
    if (answer.isEmpty()) s.tick("Timer2", 100);
    QVERIFY(opened);
    QVERIFY2(stayed, "the held key closed the box");
    QVERIFY2(freshEnterClosed, "Enter pressed and released in the box did not close it");
}

// A box that opens and closes over a pointer resting on a cover is no pointer event: the pupil
// who peeked twice keeps the two peeks, and a right answer after the box still scores.
void ProgramTest::aBoxOverARestingPointerCountsNoPeek_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("error box for 3.") << QStringLiteral("calquino: \"3.\" is an invalid integer");
    QTest::newRow("nothing written, Vérifier by the keyboard")
        << QStringLiteral("calquino: Tu n'as rien écrit");
    QTest::newRow("end of the period") << QStringLiteral("Bravo !: C'est fini pour cette fois.");
}

void ProgramTest::aBoxOverARestingPointerCountsNoPeek() {
    QFETCH(QString, box);
    Started s;
    s.playing();
    Jeu& j = s.jeu();
    s.pointerOnTable();
    s.pointerOn("Image3");
    s.pointerOn("Image4");
    QCOMPARE(j.state.regards, 2);
    {
        BoxCloser closer;
        if (box.contains(QLatin1String("3."))) {
            s.typeAnswer(QStringLiteral("3."));
            s.key(Qt::Key_Return);
        } else if (box.contains(QLatin1String("rien"))) {
            s.child("BitBtn5")->setFocus(Qt::TabFocusReason);
            s.key(Qt::Key_Return);
        } else {
            s.tick("Timer2", 100);
        }
        QTRY_COMPARE(closer.seen.size(), 1);
        QVERIFY2(closer.seen[0].startsWith(box), qPrintable(closer.seen[0]));
        QTest::qWait(50);  // whatever Qt queued when the box closed has been delivered
    }
    QCOMPARE(j.state.regards, 2);
    QCOMPARE(j.view.Image4.Picture, std::string("vide"));  // the cover the pointer rests on
    if (box.startsWith(QLatin1String("Bravo"))) return;

    QLineEdit* answer = s.child<QLineEdit>("Edit1");
    answer->setFocus();
    answer->selectAll();
    QTest::keyClick(answer, Qt::Key_Backspace);
    s.typeAnswer(QString::number(j.state.somme));
    QTest::keyClick(answer, Qt::Key_Return);
    QCOMPARE(j.state.repondu, 1);
    QCOMPARE(j.state.points, 1);
}

// Cancel in the error box ends the process at once with exit code 0 and saves nothing, even with
// points in a running period. Run in a child process, since it must end the process.
void ProgramTest::cancelInTheErrorBoxEndsTheProgramAtOnce() {
    QTemporaryDir folder;
    QProcess child;
    QVERIFY(runChild(child, folder.path(), "CALQUINO_TEST_CANCEL"));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QByteArray out = child.readAllStandardOutput();
    QVERIFY2(out.contains("box shown"), out.constData());
    QVERIFY2(!out.contains("went on"), out.constData());
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("Eleves/KEMU1/Lou"))),
             QByteArray("*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n"));
}
