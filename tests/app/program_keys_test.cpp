// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard through the program: Enter on each screen, held keys, the digits by their place,
// the keypad.

#include "tests/app/program_test.h"

// Enter presses "Commencer" on the ready screen only; on the entry screen it starts nothing.
void ProgramTest::enterStartsPlayOnlyOnTheReadyScreen() {
    Started s;
    s.registerPupil(QStringLiteral("Lou"));
    s.key(Qt::Key_Return);
    QVERIFY(!s.child<QTimer>("Timer2")->isActive());
    QVERIFY(s.child("Entree")->isVisible());

    s.click("BitBtn1");
    QVERIFY(s.child("commence")->isVisible());
    QVERIFY(!s.child<QTimer>("Timer2")->isActive());
    s.key(Qt::Key_Return);
    QVERIFY(!s.child("commence")->isVisible());
    QVERIFY(s.child<QTimer>("Timer2")->isActive());
    QVERIFY2(s.child("Edit1")->hasFocus(), "the answer box takes the keyboard for the first problem");
}

// Holding Enter on a focused button presses that button once, when the key is released; its
// auto-repeats press nothing, so "Commencer" waits for a fresh Enter.
void ProgramTest::holdingEnterPressesOneButtonOnly_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("key");
    const int flagged = static_cast<int>(Started::Repeats::FlaggedPairs);
    const int presses = static_cast<int>(Started::Repeats::PressesOnly);
    QTest::newRow("Jouer") << QStringLiteral("BitBtn1") << flagged << int(Qt::Key_Return);
    QTest::newRow("Continuer") << QStringLiteral("BitBtn2") << flagged << int(Qt::Key_Return);
    QTest::newRow("Jouer, repeats as presses")
        << QStringLiteral("BitBtn1") << presses << int(Qt::Key_Return);
    QTest::newRow("Continuer, repeats as presses")
        << QStringLiteral("BitBtn2") << presses << int(Qt::Key_Return);
    QTest::newRow("Jouer, number pad Enter")
        << QStringLiteral("BitBtn1") << presses << int(Qt::Key_Enter);
    const int pairs = static_cast<int>(Started::Repeats::UnflaggedPairs);
    QTest::newRow("Jouer, unmarked pairs") << QStringLiteral("BitBtn1") << pairs << int(Qt::Key_Return);
    QTest::newRow("Continuer, unmarked pairs")
        << QStringLiteral("BitBtn2") << pairs << int(Qt::Key_Return);
}

void ProgramTest::holdingEnterPressesOneButtonOnly() {
    QFETCH(QString, button);
    QFETCH(int, repeats);
    QFETCH(int, key);
    Started s;
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    s.registerPupil(QStringLiteral("Lou"));
    if (button == QLatin1String("BitBtn2")) {
        s.click("BitBtn1");
        s.key(Qt::Key_Return);
        BoxCloser closer;
        s.tick("Timer2", 100);
        QVERIFY(s.child("Fini")->isVisible());
        s.form().activateWindow();  // back from the box
        QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    }
    s.child(qPrintable(button))->setFocus(Qt::TabFocusReason);
    QVERIFY(s.child(qPrintable(button))->hasFocus());
    s.holdEnter(5, static_cast<Started::Repeats>(repeats), key);
    QVERIFY2(s.child("commence")->isVisible(), "the held Enter pressed the button");
    QVERIFY2(!s.child<QTimer>("Timer2")->isActive(), "the held Enter also pressed Commencer");
    s.key(Qt::Key_Return);
    QVERIFY(s.child<QTimer>("Timer2")->isActive());
}

// "Niveau précédent" shows the ready screen with the answer box and "Vérifier" disabled before
// "Commencer" comes, so no control holds the keyboard; Enter in the window must still start the
// period, from play, from the end screen and after "Changer de joueur".
void ProgramTest::enterStartsPlayAfterNiveauPrecedent_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("playing") << QStringLiteral("playing");
    QTest::newRow("end screen") << QStringLiteral("end");
    QTest::newRow("entry screen after Changer de joueur") << QStringLiteral("entry");
}

void ProgramTest::enterStartsPlayAfterNiveauPrecedent() {
    QFETCH(QString, from);
    Started s;
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    s.playerAtLevel3();
    s.click("BitBtn1");
    s.key(Qt::Key_Return);
    QVERIFY(s.child<QTimer>("Timer2")->isActive());
    BoxCloser closer;
    if (from == QLatin1String("end")) {
        s.tick("Timer2", 100);
        QVERIFY(s.child("Fini")->isVisible());
        s.form().activateWindow();  // back from the box
        QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    } else if (from == QLatin1String("entry")) {
        s.menu("MenuItem6");
        QVERIFY(s.child("Entree")->isVisible());
    }
    s.menu("MenuItem5");
    QCOMPARE(s.jeu().state.niveau, 2);
    QVERIFY(s.child("commence")->isVisible());
    QVERIFY(!s.child<QTimer>("Timer2")->isActive());
    s.key(Qt::Key_Return);
    QVERIFY2(s.child<QTimer>("Timer2")->isActive(), "Enter on the ready screen did not start the period");
    QVERIFY(!s.child("commence")->isVisible());
}

// On a French (or Belgian) keyboard the keys marked 1 to 0 type & é " ' ( - è _ ç à without Shift:
// in the answer box each types the digit marked on it, with or without Shift, found by its place
// (its scan code); in the registration box the keys type what the layout gives.
void ProgramTest::topRowTypesDigitsInTheAnswerBoxOnly_data() {
    QTest::addColumn<QString>("layout");  // what the ten keys type, 1 to 0
    QTest::addColumn<bool>("shift");
    const QString french = QStringLiteral("&é\"'(-è_çà");
    const QString belgian = QStringLiteral("&é\"'(§è!çà");
    QTest::newRow("French") << french << false;
    QTest::newRow("Belgian") << belgian << false;
    QTest::newRow("French with Shift") << QStringLiteral("1234567890") << true;
    QTest::newRow("Belgian with Shift") << QStringLiteral("1234567890") << true;
}

void ProgramTest::topRowTypesDigitsInTheAnswerBoxOnly() {
    QFETCH(QString, layout);
    QFETCH(bool, shift);
    Started s;
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    // the code of the n-th key of the top row (0 for the key marked 1) on this platform
    const auto topRow = [](int n) {
        return static_cast<quint32>(kNativeKeyCodes == KeyCodes::Windows ? 0x02 + n : 10 + n);
    };
    const auto press = [&](int n) {
        const QChar c = layout.at(n);
        const int qtKey = c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode());
        s.nativeKey(topRow(n), qtKey, shift ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    };

    // the registration box takes the layout's characters: a name may hold "é" or "&"
    QTest::mouseDClick(s.child("Edit2"), Qt::LeftButton);
    QVERIFY(s.child("Edit2")->hasFocus());
    for (int n = 0; n < 10; ++n) press(n);
    QCOMPARE(s.child<QLineEdit>("Edit2")->text(), layout);

    s.child<QLineEdit>("Edit2")->clear();
    QTest::keyClicks(s.child("Edit2"), QStringLiteral("Lou"));
    s.click("Button5");
    s.click("BitBtn1");
    s.key(Qt::Key_Return);
    QVERIFY(s.child("Edit1")->hasFocus());
    auto* answer = s.child<QLineEdit>("Edit1");
    for (int n : {0, 1, 2}) press(n);
    QCOMPARE(answer->text(), QStringLiteral("123"));
    answer->clear();
    for (int n : {9, 8, 3, 7}) press(n);  // 0 9 4 8: at most three characters
    QCOMPARE(answer->text(), QStringLiteral("094"));
    answer->clear();

    // the sum typed on the top row is judged and scores
    const int sum = s.jeu().state.somme;
    for (QChar c : QString::number(sum)) press(c.digitValue() == 0 ? 9 : c.digitValue() - 1);
    QCOMPARE(answer->text(), QString::number(sum));
    s.key(Qt::Key_Return);
    QCOMPARE(s.jeu().state.points, 1);
}

// Wine on a French X keyboard gives é, è, ç and à (2, 7, 9, 0) the scan codes 0x60 to 0x63 but
// their usual virtual keys: on Windows the top row types its digits by the virtual key too.
void ProgramTest::topRowByVirtualKeyOnWindows() {
    if (kNativeKeyCodes != KeyCodes::Windows) QSKIP("virtual keys are Windows' own");
    Started s;
    s.playing();
    auto* answer = s.child<QLineEdit>("Edit1");
    QVERIFY(answer->hasFocus());
    const struct {
        quint32 scanCode, virtualKey;
        int qtKey;
        QString text;
    } keys[] = {{0x60, 0x32, Qt::Key_Eacute, QStringLiteral("é")},
                {0x61, 0x37, Qt::Key_Egrave, QStringLiteral("è")},
                {0x62, 0x39, Qt::Key_Ccedilla, QStringLiteral("ç")}};
    for (const auto& key : keys)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key.qtKey, Qt::NoModifier, key.scanCode, key.virtualKey, 0, key.text);
            QApplication::sendEvent(answer, &event);
        }
    QCOMPARE(answer->text(), QStringLiteral("279"));
}

// A number pad with Num Lock off sends End, Down, Page Down, Left, ...; in the answer box each
// key types the digit printed on it, as with Num Lock on. The arrows of their own block still
// move the cursor.
void ProgramTest::numberPadWithoutNumLockTypesDigits() {
    Started s;
    s.playing();
    auto* answer = s.child<QLineEdit>("Edit1");
    QVERIFY(answer->hasFocus());
    struct PadKey {
        quint32 x11, windows;
        int qtKey;
        QChar digit;
    };
    const PadKey pad[] = {{90, 0x52, Qt::Key_Insert, u'0'}, {87, 0x4F, Qt::Key_End, u'1'},
                          {88, 0x50, Qt::Key_Down, u'2'},   {89, 0x51, Qt::Key_PageDown, u'3'},
                          {83, 0x4B, Qt::Key_Left, u'4'},   {84, 0x4C, Qt::Key_Clear, u'5'},
                          {85, 0x4D, Qt::Key_Right, u'6'},  {79, 0x47, Qt::Key_Home, u'7'},
                          {80, 0x48, Qt::Key_Up, u'8'},     {81, 0x49, Qt::Key_PageUp, u'9'}};
    for (const PadKey& key : pad) {
        // by its place, and by Qt's mark of a number pad key where the platform gives no code
        for (quint32 code : {kNativeKeyCodes == KeyCodes::Windows ? key.windows : key.x11, 0u}) {
            answer->clear();
            s.nativeKey(code, key.qtKey, Qt::KeypadModifier, QString());
            QVERIFY2(answer->text() == QString(key.digit),
                     qPrintable(QStringLiteral("code %1 typed \"%2\"").arg(code).arg(answer->text())));
        }
    }
    // the arrow keys beside the number pad move the cursor
    answer->setText(QStringLiteral("12"));
    answer->setCursorPosition(2);
    s.nativeKey(kNativeKeyCodes == KeyCodes::Windows ? 0x14B : 113, Qt::Key_Left, Qt::NoModifier,
                QString());
    QCOMPARE(answer->cursorPosition(), 1);
    s.nativeKey(kNativeKeyCodes == KeyCodes::Windows ? 0x4F : 87, Qt::Key_End, Qt::KeypadModifier,
                QString());
    QCOMPARE(answer->text(), QStringLiteral("112"));
}

// With a touch screen the play screen shows a keypad; each key types into the answer box through
// the same filter and limit as the keyboard, "Vérifier" judges, and no key takes the keyboard.
void ProgramTest::keypadTypesInTheAnswerBox() {
    Started s;
    QWidget* keypad = s.child("pave");
    QVERIFY(keypad->isHidden());
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    s.playing();
    QVERIFY(keypad->isVisible());
    QVERIFY(keypad->isEnabled());
    auto* answer = s.child<QLineEdit>("Edit1");
    QVERIFY(answer->hasFocus());
    auto tap = [&](const char* key) { QTest::mouseClick(s.child(key), Qt::LeftButton); };
    // a finger on the key marked 1, the others clicked
    QWidget* one = s.child("touche1");
    const QPoint onOne = one->mapTo(&s.form(), one->rect().center());
    QTest::touchEvent(&s.form(), finger.get()).press(0, onOne, &s.form());
    QTest::touchEvent(&s.form(), finger.get()).release(0, onOne, &s.form());
    QCOMPARE(answer->text(), QStringLiteral("1"));
    for (const char* key : {"touche2", "touche3", "touche4"}) tap(key);
    QCOMPARE(answer->text(), QStringLiteral("123"));
    QVERIFY2(answer->hasFocus(), "a key of the keypad took the keyboard");
    tap("toucheEffacer");
    tap("toucheEffacer");
    QCOMPARE(answer->text(), QStringLiteral("1"));
    tap("toucheEffacer");
    const QString sum = QString::number(s.jeu().state.somme);
    for (QChar c : sum) tap(qPrintable(QStringLiteral("touche") + c));
    QCOMPARE(answer->text(), sum);
    s.click("BitBtn5");
    QCOMPARE(s.jeu().state.points, 1);

    // a wrong answer disables the box, and the keypad with it, for the pause
    s.tick("Timer3", 7);
    tap(qPrintable(QStringLiteral("touche%1").arg((s.jeu().state.somme + 1) % 10)));
    s.click("BitBtn5");
    QVERIFY(!answer->isEnabled());
    QVERIFY(!keypad->isEnabled());
    s.tick("Timer3", 7);
    QVERIFY(keypad->isEnabled());
}
