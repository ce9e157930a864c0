// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the player file: the end of a period, the quitting paths, a failed save.

#include "tests/app/program_test.h"

// The hundredth tick of the play clock ends the period, shows "Bravo !" and saves the dated line.
// Behind the box the window already shows the full bar with the final score and the answer box
// disabled, not the drawing of the 99th second.
void ProgramTest::hundredTicksEndThePeriodAndSaveTheDatedLine() {
    Started s;
    s.playing();
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    // no tick of the counter's timer redraws the window while the box is open
    setInterval(s.jeu().view.Timer1, 24 * 3600 * 1000);
    s.form().render(s.jeu().view);
    BoxCloser closer;
    QString behind;
    closer.onBox = [&](QMessageBox*) {
        auto* gauge = s.child<GaugeView>("gauge");
        behind = QStringLiteral("t=%1 score=%2 Edit1 %3 BitBtn5 %4")
                     .arg(gauge->time().value_or(-1))
                     .arg(gauge->score().value_or(-1))
                     .arg(s.child("Edit1")->isEnabled())
                     .arg(s.child("BitBtn5")->isEnabled());
    };
    s.tick("Timer2", 99);
    QVERIFY(closer.seen.isEmpty());
    s.tick("Timer2");
    QCOMPARE(closer.seen, QStringList{QStringLiteral("Bravo !: C'est fini pour cette fois.")});
    QCOMPARE(behind, QStringLiteral("t=100 score=1 Edit1 0 BitBtn5 0"));
    QVERIFY(s.child("Fini")->isVisible());
    QVERIFY(!s.child<QTimer>("Timer2")->isActive());
    QCOMPARE(s.child<QLabel>("Label4")->text(),
             QStringLiteral("Pas assez de points.\nTu restes au niveau 1."));
    QCOMPARE(fileBytes(s.playerFile("Lou")), (QStringLiteral("*_*\r\n1\r\nTes résultats :\r\n") +
                                              today() + QStringLiteral(" -> Niveau 1 : 1 points.\r\n"))
                                                 .toUtf8());
}

// A save that fails while quitting must not lose the period: when not even a pending file can
// keep the result, the menu "Quitter" and a close request each show the error box and, after OK,
// the program goes on with nothing written; the next attempt saves. (Before any stop: once the
// loop is told to stop, no box can open.)
void ProgramTest::failedSaveOnQuittingKeepsTheProgramRunning() {
    Started s;
    s.playing();
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    // a folder where the player file was: the new file cannot take its place; and a file where
    // the pending results would go
    const QString path = s.playerFile("Lou");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    const QString pending = QFileInfo(path).dir().absoluteFilePath(QStringLiteral("../EnAttente"));
    {
        QFile blocker(pending);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    BoxCloser closer;
    s.menu("MenuItem4");
    QVERIFY(!s.jeu().stopRequested);
    QVERIFY(!s.form().close());
    QVERIFY(s.form().isVisible());
    QVERIFY(!s.jeu().stopRequested);
    QCOMPARE(closer.seen.size(), 2);
    for (const QString& seen : closer.seen)
        QVERIFY2(seen.startsWith(QStringLiteral("calquino: Access denied")), qPrintable(seen));
    QVERIFY(QFileInfo(path).isDir());

    QVERIFY(QDir().rmdir(path));
    QVERIFY(QFile::remove(pending));
    QVERIFY(s.form().close());
    QVERIFY(s.jeu().stopRequested);
    QCOMPARE(fileBytes(path), (QStringLiteral("*_*\r\n1\r\nTes résultats :\r\n") + today() +
                               QStringLiteral(" -> Niveau 1 : 1 points.\r\n"))
                                  .toUtf8());
}

// The history saved at the end of a period is the file's lines byte for byte, whatever Qt shows
// for them, plus what the pupil added, without the characters that would cut it when read back.
void ProgramTest::savedHistoryKeepsWhatThePupilDidNotTouch() {
    Started s;
    const QByteArray history(
        "Tes r\xC3\xA9sultats\xC2\xA0:\r\n"  // no-break space
        "a\xE2\x80\xA8"
        "b\r\n"  // line separator
        "c\xE2\x80\xA9"
        "d\r\n"  // paragraph separator
        "L\xE9"
        "a\r\n");  // not UTF-8
    QFile file(s.playerFile("Lou"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("*_*\r\n1\r\n" + history);
    file.close();
    QLineEdit* chooser = s.child<QComboBox>("ComboBox1")->lineEdit();
    chooser->clear();
    QTest::keyClicks(chooser, QStringLiteral("Lou"));
    QCOMPARE(s.jeu().view.Memo1.Lines.size(), 4u);

    // the pupil pastes a line holding a Ctrl-Z at the end of the history box
    auto* memo = s.child<QPlainTextEdit>("Memo1");
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("\ncoll\u00e9\x1A ici"));
    s.click("BitBtn1");
    s.key(Qt::Key_Return);
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    s.menu("MenuItem4");
    const QByteArray result = (today() + QStringLiteral(" -> Niveau 1 : 1 points.")).toUtf8();
    QCOMPARE(fileBytes(s.playerFile("Lou")),
             "*_*\r\n1\r\n" + history + "coll\xC3\xA9 ici\r\n" + result + "\r\n");
    QCOMPARE(s.jeu().view.Memo1.Lines.back(), result.toStdString());
}

// Menu "Quitter" saves the running period once; "Quitter" on the end screen never saves; a close
// request from the system saves as the menu does, once.
void ProgramTest::quittingPathsSaveOrNot() {
    const QByteArray registered("*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n");
    const QByteArray oneLine =
        registered + (today() + QStringLiteral(" -> Niveau 1 : 1 points.\r\n")).toUtf8();
    {
        Started s;
        s.playing();
        s.typeAnswer(QString::number(s.jeu().state.somme));
        s.key(Qt::Key_Return);
        s.menu("MenuItem4");
        QVERIFY(s.jeu().stopRequested);
        QCOMPARE(fileBytes(s.playerFile("Lou")), oneLine);
    }
    {
        Started s;
        s.playing();
        s.typeAnswer(QString::number(s.jeu().state.somme));
        s.key(Qt::Key_Return);
        s.form().close();
        QVERIFY(s.jeu().stopRequested);
        QCOMPARE(fileBytes(s.playerFile("Lou")), oneLine);
        s.jeu().stopRequested = false;
        s.form().show();
        s.form().close();
        QCOMPARE(fileBytes(s.playerFile("Lou")), oneLine);  // a second close saves nothing more
    }
    {
        Started s;
        s.playing();
        s.typeAnswer(QString::number(s.jeu().state.somme));
        s.key(Qt::Key_Return);
        BoxCloser closer;
        s.tick("Timer2", 100);
        const QByteArray afterEnd = fileBytes(s.playerFile("Lou"));
        QCOMPARE(afterEnd, oneLine);
        s.click("BitBtn4");
        QVERIFY(s.jeu().stopRequested);
        QCOMPARE(fileBytes(s.playerFile("Lou")), afterEnd);
    }
    {
        Started s;
        s.menu("MenuItem4");  // nobody chosen yet: nothing to save
        QVERIFY(s.jeu().stopRequested);
        QVERIFY(QDir(s.folder.filePath(QStringLiteral("Eleves/KEMU1"))).isEmpty());
    }
}
