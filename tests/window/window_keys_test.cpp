// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answer box and the registration box: the digit keys by their place, the hook, no composed
// text, the double click.

#include "tests/window/window_test.h"

void WindowTest::digitKeysAreFoundByTheirPlace() {
    // The ten keys of the top row and the number pad's digit keys, by the code each platform
    // gives: X keycodes 10 to 19 and the number pad's 79 to 90, Windows scan codes 0x02 to 0x0B
    // and 0x47 to 0x52 (the arrows carry the extended bit 0x100 and stay arrows).
    const char digits[] = "1234567890";
    for (int n = 0; n < 10; ++n) {
        QCOMPARE(digitOfKey(10u + n, KeyCodes::X11), char32_t(digits[n]));
        QCOMPARE(digitOfKey(0x02u + n, KeyCodes::Windows), char32_t(digits[n]));
    }
    const std::pair<quint32, char> x11Pad[] = {{79, '7'}, {80, '8'}, {81, '9'}, {83, '4'}, {84, '5'},
                                               {85, '6'}, {87, '1'}, {88, '2'}, {89, '3'}, {90, '0'}};
    for (auto [code, digit] : x11Pad) QCOMPARE(digitOfKey(code, KeyCodes::X11), char32_t(digit));
    const std::pair<quint32, char> windowsPad[] = {{0x47, '7'}, {0x48, '8'}, {0x49, '9'}, {0x4B, '4'},
                                                   {0x4C, '5'}, {0x4D, '6'}, {0x4F, '1'}, {0x50, '2'},
                                                   {0x51, '3'}, {0x52, '0'}};
    for (auto [code, digit] : windowsPad) QCOMPARE(digitOfKey(code, KeyCodes::Windows), char32_t(digit));
    for (quint32 other :
         {0u, 9u, 20u, 24u, 82u, 86u, 104u, 113u})  // Escape, =, minus, q, KP -/+, KP Enter, Left
        QCOMPARE(digitOfKey(other, KeyCodes::X11), char32_t(0));
    for (quint32 other :
         {0u, 0x01u, 0x0Cu, 0x147u, 0x148u, 0x14Bu, 0x153u})  // Esc, minus, Home, Up, Left, Delete
        QCOMPARE(digitOfKey(other, KeyCodes::Windows), char32_t(0));
    // On Windows the top row also by its virtual key, whatever the scan code (Wine sends 0x60 to
    // 0x63 for some keys of a French keyboard); the number pad's VK_NUMPAD0 (0x60) is no top-row
    // key, and an X key symbol "2" says nothing of the key's place.
    for (int n = 0; n < 10; ++n) {
        QCOMPARE(digitOfKey(0x60u + n, 0x30u + n, KeyCodes::Windows), char32_t('0' + n));
        QCOMPARE(digitOfKey(0u, 0x30u + n, KeyCodes::Windows), char32_t('0' + n));
        QCOMPARE(digitOfKey(200u, 0x30u + n, KeyCodes::X11), char32_t(0));
    }
    QCOMPARE(digitOfKey(0x0Bu, 0xDEu, KeyCodes::Windows), char32_t('0'));
    for (quint32 vk : {0x2Fu, 0x3Au, 0x41u, 0x60u, 0x62u, 0x69u})
        QCOMPARE(digitOfKey(0x1Eu, vk, KeyCodes::Windows), char32_t(0));
    // with Ctrl, Alt or Meta a key is a shortcut, not typing
    QKeyEvent withCtrl(QEvent::KeyPress, Qt::Key_Ampersand, Qt::ControlModifier, 10, 0, 0,
                       QStringLiteral("&"));
    QCOMPARE(digitOfKey(withCtrl), char32_t(0));
}

void WindowTest::answerBoxKeysGoThroughTheHook() {
    // The rules filter every typed character of the answer box and confirm on Enter; what they
    // discard must never reach the box.
    ShownForm s;
    s.view.Edit1.Enabled = true;
    s.view.Edit1.Text = "";
    s.render();
    std::vector<char32_t> seen;
    s.child<AnswerEdit>("Edit1")->keyHook = [&](char32_t& key) {
        seen.push_back(key);
        if (!(key >= U'0' && key <= U'9') && key != kBackspaceKey && key != kReturnKey) key = 0;
    };
    auto* edit1 = s.child<QLineEdit>("Edit1");
    edit1->setFocus();
    type(edit1, QStringLiteral("4é2"));
    QCOMPARE(edit1->text(), QStringLiteral("42"));
    QTest::keyClick(edit1, Qt::Key_Backspace);
    QCOMPARE(edit1->text(), QStringLiteral("4"));
    QTest::keyClick(edit1, Qt::Key_Return);
    QTest::keyClick(edit1, Qt::Key_Left);  // no character: not shown to the hook, moves the cursor
    QTest::keyClicks(edit1, QStringLiteral("1234"));
    QCOMPARE(edit1->text(), QStringLiteral("124"));  // at most 3 characters
    // Delete comes from X11 with the text DEL; it is an editing key, never a typed character
    QTest::keyClick(edit1, Qt::Key_Home);
    QTest::sendKeyEvent(QTest::Press, edit1, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit1, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
    QCOMPARE(edit1->text(), QStringLiteral("24"));
    QCOMPARE(seen, (std::vector<char32_t>{U'4', U'é', U'2', kBackspaceKey, kReturnKey, U'1', U'2', U'3',
                                          U'4'}));
    QCOMPARE(edit1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

// What an input method would compose (a dead key or Qt's compose giving "²" or "¹", IBus giving
// "^&" after its preedit) never reaches the answer box: it asks for no input method and drops a
// commit sent all the same, and a dead key types nothing. The name boxes and the history box keep
// their input method, since a name may need "ê".
void WindowTest::answerBoxTakesNoComposedText() {
    ShownForm s;
    s.view.Entree.Visible = false;
    s.view.Edit1.Enabled = true;
    s.view.Edit1.Text = "";
    s.render();
    auto acceptsInputMethod = [](QWidget* widget) {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(widget, &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    auto compose = [](QWidget* widget, const QString& preedit, const QString& commit) {
        QInputMethodEvent preediting(preedit, {});
        QApplication::sendEvent(widget, &preediting);
        QInputMethodEvent committing;
        committing.setCommitString(commit);
        QApplication::sendEvent(widget, &committing);
    };
    auto* edit1 = s.child<QLineEdit>("Edit1");
    edit1->setFocus();
    QVERIFY(!acceptsInputMethod(edit1));
    compose(edit1, QString(), QStringLiteral("²"));
    compose(edit1, QStringLiteral("^"), QStringLiteral("^&"));
    QTest::sendKeyEvent(QTest::Press, edit1, Qt::Key_Dead_Circumflex, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit1, Qt::Key_Dead_Circumflex, QString(), Qt::NoModifier);
    QCOMPARE(edit1->text(), QString());

    s.view.Entree.Visible = true;
    s.render();
    QWidget* nameBoxes[] = {s.child("Edit2"), s.child<QComboBox>("ComboBox1")->lineEdit(),
                            s.child("Memo1")};
    for (QWidget* box : nameBoxes) {
        box->setFocus();
        QVERIFY2(acceptsInputMethod(box), qPrintable(box->objectName()));
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
        compose(box, QStringLiteral("^"), QStringLiteral("ê"));
        const QString text = qobject_cast<QLineEdit*>(box)
                                 ? qobject_cast<QLineEdit*>(box)->text()
                                 : qobject_cast<QPlainTextEdit*>(box)->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("ê")), qPrintable(box->objectName() + ": " + text));
    }
}

void WindowTest::doubleClickInRegistrationBoxIsSignalled() {
    // A double click empties the registration box (through the rules) for a new name.
    ShownForm s;
    QSignalSpy doubleClicks(s.child<RegistrationEdit>("Edit2"), &RegistrationEdit::doubleClicked);
    QTest::mouseDClick(s.child("Edit2"), Qt::LeftButton);
    QCOMPARE(doubleClicks.count(), 1);
}
