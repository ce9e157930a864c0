// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window mirroring the record, and what the pupil typed read back: the history box byte for
// byte, the chooser, the timers.

#include "tests/window/window_test.h"

void WindowTest::renderMirrorsTheRecord() {
    // The rules change only the record; whatever they set must reach the widgets.
    ShownForm s;
    ViewState& v = s.view;
    v.Form1.Caption = " Trouver le résoultat d'une somme. Tu es Zoé et tu joues au niveau 3.";
    v.Form1.Left = 0;
    v.Form1.Top = 0;
    v.Entree.Visible = false;
    v.Entree.Caption = "Qui joue ?";
    v.Fini.Visible = true;
    v.Label4.Caption = "Bravo !\rTu passes au niveau 4.";
    v.Label4.Left = centredInFini(s.form.label4Width(v.Label4.Caption));
    v.Label2.Caption = "10";
    v.Label2.Visible = v.Label3.Visible = true;
    v.Label6.Caption = "5+5";
    v.Image1.Picture = "0";
    v.Image3.Picture = "plein";
    v.Edit1.Enabled = true;
    v.Edit1.Text = "12";
    v.Edit1.Color = kPaleGreen;
    v.BitBtn5.Enabled = true;
    v.BitBtn1.Enabled = true;
    v.ComboBox1.Items = {"Lou", "Zoé"};
    v.ComboBox1.Text = "Zoé";
    v.Memo1.Lines = {"Tes résultats :", "14/12/2025 -> Niveau 2 : 11 points."};
    v.Edit2.Text = "";
    s.render();

    QCOMPARE(s.form.windowTitle(), QString::fromStdString(v.Form1.Caption));
    QCOMPARE(s.form.pos(), QPoint(0, 0));
    QVERIFY(s.child("Entree")->isHidden());
    QCOMPARE(s.child<BevelPanel>("Entree")->caption(), QStringLiteral("Qui joue ?"));
    QVERIFY(s.child("Fini")->isVisible());
    auto* label4 = s.child<QLabel>("Label4");
    QCOMPARE(label4->text(), QStringLiteral("Bravo !\nTu passes au niveau 4."));
    QCOMPARE(label4->width(), s.form.label4Width(v.Label4.Caption));
    QCOMPARE(label4->x(), v.Label4.Left);
    // The end message stands centred across the end panel: the space left of it and the space
    // right of it differ by the dropped half pixel at most.
    QVERIFY(qAbs(s.child("Fini")->width() - label4->width() - 2 * label4->x()) <= 1);
    QVERIFY(label4->height() > 2 * QFontMetrics(label4->font()).ascent());  // two lines
    QCOMPARE(s.form.label4Width("Bravo !\rTu passes au niveau 4."),
             s.form.label4Width("Tu passes au niveau 4."));
    QCOMPARE(s.child<QLabel>("Label2")->text(), QStringLiteral("10"));
    QVERIFY(s.child("Label3")->isVisible());
    QCOMPARE(s.child<QLabel>("Label6")->text(), QStringLiteral("5+5"));
    QCOMPARE(s.child<PictureBox>("Image1")->pictureName(), QStringLiteral("0"));
    QCOMPARE(s.child<PictureBox>("Image3")->pictureName(), QStringLiteral("plein"));
    auto* edit1 = s.child<QLineEdit>("Edit1");
    QVERIFY(edit1->isEnabled());
    QCOMPARE(edit1->text(), QStringLiteral("12"));
    QCOMPARE(rgb(edit1->palette().color(QPalette::Base)), rgb(QColor(221, 255, 221)));
    QVERIFY(s.child("BitBtn5")->isEnabled());
    QVERIFY(s.child("BitBtn1")->isEnabled());
    auto* chooser = s.child<QComboBox>("ComboBox1");
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->itemText(1), QStringLiteral("Zoé"));
    QCOMPARE(chooser->currentText(), QStringLiteral("Zoé"));
    QCOMPARE(s.child<QPlainTextEdit>("Memo1")->toPlainText(),
             QStringLiteral("Tes résultats :\n14/12/2025 -> Niveau 2 : 11 points."));
    QCOMPARE(s.child<QLineEdit>("Edit2")->text(), QString());

    // and back: a later record undoes it all
    ViewState fresh;
    fresh.ComboBox1.Text = "Lou";
    s.form.render(fresh);
    QCOMPARE(s.form.geometry(), QRect(110, 5, 851, 674));
    QVERIFY(s.child("Fini")->isHidden());
    QVERIFY(!s.child("Entree")->isHidden());
    QVERIFY(!edit1->isEnabled());
    QCOMPARE(chooser->count(), 0);
    QCOMPARE(chooser->currentText(), QStringLiteral("Lou"));
    QCOMPARE(s.child<QPlainTextEdit>("Memo1")->toPlainText(), QString());
    QCOMPARE(label4->text(), QString());
}

void WindowTest::renderLeavesTheHistoryCursorAlone() {
    // The window renders after every event, a clock tick included: rewriting unchanged texts
    // would throw the pupil's cursor to the end while typing.
    ShownForm s;
    s.view.Memo1.Lines = {"Tes résultats :", "une ligne"};
    s.view.Edit2.Text = "Zoé";
    s.render();
    auto* memo = s.child<QPlainTextEdit>("Memo1");
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(3);
    memo->setTextCursor(cursor);
    auto* edit2 = s.child<QLineEdit>("Edit2");
    edit2->setCursorPosition(1);
    s.render();
    QCOMPARE(memo->textCursor().position(), 3);
    QCOMPARE(edit2->cursorPosition(), 1);
}

void WindowTest::readUserEditsCopiesWhatThePupilTyped() {
    // The rules read what the pupil typed from the record, so every typed change must be copied
    // back, the history split into its logical lines however it wraps.
    ShownForm s;
    s.view.Edit1.Enabled = true;
    s.render();
    auto* edit2 = s.child<QLineEdit>("Edit2");
    edit2->clear();
    type(edit2, QStringLiteral("Zoé"));
    QTest::keyClicks(s.child<QComboBox>("ComboBox1")->lineEdit(), QStringLiteral(" Lo"));
    s.child<QLineEdit>("Edit1")->setText(QStringLiteral("7"));
    const QString longLine(300, QLatin1Char('x'));
    auto* memo = s.child<QPlainTextEdit>("Memo1");
    QTest::keyClicks(memo, QStringLiteral("un"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, longLine);
    QTest::keyClick(memo, Qt::Key_Return);

    ViewState v;
    s.form.readUserEdits(v);
    QCOMPARE(v.Edit2.Text, std::string("Zoé"));
    QCOMPARE(v.ComboBox1.Text, std::string("Qui joue ? Lo"));
    QCOMPARE(v.Edit1.Text, std::string("7"));
    QCOMPARE(v.Memo1.Lines, (std::vector<std::string>{"un", "", longLine.toStdString(), ""}));

    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    s.form.readUserEdits(v);
    QVERIFY(v.Memo1.Lines.empty());
}

void WindowTest::historyLinesNotEditedKeepTheirBytes() {
    // Reading the history box back as Qt text turned no-break spaces into blanks, line and
    // paragraph separators into line breaks and bytes that are not UTF-8 into U+FFFD, so one
    // edit anywhere changed lines the pupil never touched. An edited line keeps its no-break
    // spaces too.
    ShownForm s;
    const std::vector<std::string> lines = {
        "Tes r\xC3\xA9sultats\xC2\xA0:",  // no-break space before the colon
        "a\xE2\x80\xA8"
        "b",  // line separator
        "c\xE2\x80\xA9"
        "d",  // paragraph separator: two blocks on show
        "L\xE9"
        "a \xFF",                               // not UTF-8
        "14/12/2025 -> Niveau 1 : 12 points.",  // the line the pupil edits
        "e\xC2\xA0"
        "f",
    };
    s.view.Memo1.Lines = lines;
    s.render();
    auto* memo = s.child<QPlainTextEdit>("Memo1");
    auto typeAtEndOf = [&](const QString& start, const QString& text) {
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(start)) {
                QTextCursor cursor(b);
                cursor.movePosition(QTextCursor::EndOfBlock);
                memo->setTextCursor(cursor);
                QTest::keyClicks(memo, text);
                return;
            }
        QFAIL("no such line");
    };
    std::vector<std::string> expected = lines;
    typeAtEndOf(QStringLiteral("14/12"), QStringLiteral(" !"));
    expected[4] += " !";
    ViewState v;
    s.form.readUserEdits(v);
    QCOMPARE(v.Memo1.Lines, expected);

    typeAtEndOf(QStringLiteral("Tes"), QStringLiteral("x"));  // a second edit, another line
    expected[0] += "x";
    s.form.readUserEdits(v);
    QCOMPARE(v.Memo1.Lines, expected);
}

void WindowTest::enterAtTheStartOfALineKeepsItsBytes() {
    // Enter at the start of a line moves its text into a block of its own; the line is still
    // the one the pupil never touched and keeps its bytes: an invalid byte does not become
    // U+FFFD, and a paragraph separator does not split it in two.
    ShownForm s;
    const std::vector<std::string> lines = {
        "Tes r\xC3\xA9sultats :",
        "L\xE9"
        "a \xFF",  // not UTF-8
        "c\xE2\x80\xA9"
        "d",  // paragraph separator: two blocks on show
        "14/12/2025 -> Niveau 1 : 12 points.",
    };
    s.view.Memo1.Lines = lines;
    s.render();
    auto* memo = s.child<QPlainTextEdit>("Memo1");
    memo->setFocus();
    auto enterAtStartOf = [&](const QString& start) {
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(start)) {
                memo->setTextCursor(QTextCursor(b));
                QTest::keyClick(memo, Qt::Key_Return);
                return;
            }
        QFAIL("no such line");
    };
    enterAtStartOf(QStringLiteral("L"));
    ViewState v;
    s.form.readUserEdits(v);
    QCOMPARE(v.Memo1.Lines, (std::vector<std::string>{lines[0], "", lines[1], lines[2], lines[3]}));

    enterAtStartOf(QStringLiteral("c"));
    enterAtStartOf(QStringLiteral("14/12"));
    s.form.readUserEdits(v);
    QCOMPARE(v.Memo1.Lines,
             (std::vector<std::string>{lines[0], "", lines[1], "", lines[2], "", lines[3]}));
}

// The lines read back from the blocks the box shows now, given what it last showed: a line whose
// blocks still show it is its bytes as given, found by its first block's mark, else by its text
// (after the last line found, else before it), each given line once; any other block is its text.
void WindowTest::historyLinesAreFoundInTheBlocks() {
    const QString bad = QStringLiteral("x\uFFFD");  // how "x\xff" and "x\xfe" show
    const std::vector<std::string> given{"a", "x\xff", "x\xfe", "p\u2029q"};
    const std::vector<ShownBlock> shown{{QStringLiteral("a"), 0, 0, 1},
                                        {bad, 1, 0, 1},
                                        {bad, 2, 0, 1},
                                        {QStringLiteral("p"), 3, 0, 2},
                                        {QStringLiteral("q"), 3, 1, 2}};
    struct Case {
        const char* name;
        std::vector<BlockNow> now;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"untouched", {{"a", 0}, {bad, 1}, {bad, 2}, {"p", 3}, {"q", 4}}, given},
        {"emptied", {}, {}},
        {"marks lost, found by text in order",
         {{"a", -1}, {bad, -1}, {bad, -1}},
         {"a", "x\xff", "x\xfe"}},
        {"marks swapped", {{bad, 2}, {bad, 1}}, {"x\xfe", "x\xff"}},
        {"by text after the last line found, else before",
         {{bad, 2}, {bad, -1}, {bad, -1}},
         {"x\xfe", "x\xff", "x\uFFFD"}},
        {"a line given once is read once",
         {{bad, 1}, {bad, 1}, {bad, 1}, {bad, 1}},
         {"x\xff", "x\xfe", "x\uFFFD", "x\uFFFD"}},
        {"edited", {{"ab", 0}, {"x\u00A0", 1}}, {"ab", "x\u00A0"}},
        {"a new block between", {{"a", 0}, {"b", -1}, {bad, 1}}, {"a", "b", "x\xff"}},
        {"Enter at the start of a line", {{"", 1}, {bad, -1}}, {"", "x\xff"}},
        {"both parts of a line", {{"p", 3}, {"q", 4}}, {"p\u2029q"}},
        {"a part edited", {{"p", 3}, {"q!", 4}}, {"p", "q!"}},
        {"a part alone", {{"q", 4}, {"p", 3}}, {"q", "p"}},
    };
    for (const Case& c : cases) {
        const HistoryLines read = readBackLines(given, shown, c.now);
        QVERIFY2(read.lines == c.lines, c.name);
        QCOMPARE(read.blocks.size(), c.now.size());
        for (std::size_t i = 0; i < c.now.size(); ++i) {
            const ShownBlock& block = read.blocks[i];
            QCOMPARE(block.text, c.now[i].text);
            QVERIFY2(block.line < read.lines.size() && block.part < block.parts, c.name);
        }
    }
    // the blocks read are what the next reading starts from: a line in two parts stays one
    const HistoryLines read = readBackLines(given, shown, {{"p", 3}, {"q", 4}, {"a", 0}});
    QCOMPARE(read.blocks[1].line, std::size_t{0});
    QCOMPARE(read.blocks[1].part, 1);
    QCOMPARE(read.blocks[1].parts, 2);
    const HistoryLines again = readBackLines(read.lines, read.blocks, {{"a", 2}, {"p", 0}, {"q", 1}});
    QVERIFY(again.lines == (std::vector<std::string>{"a", "p\u2029q"}));
}

void WindowTest::typingANameReplacesTheChoosersPrompt() {
    // A pupil who clicks into the chooser and types a name must get that name, not
    // "Qui joue ?" followed by it, which names nobody.
    ShownForm s;
    s.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    QLineEdit* chooser = s.child<QComboBox>("ComboBox1")->lineEdit();
    // taking the keyboard (as at start-up, or by Tab)
    s.child("Edit2")->setFocus();
    s.child("ComboBox1")->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(chooser->selectedText(), QStringLiteral("Qui joue ?"));
    chooser->deselect();
    // a click into it
    QTest::mouseClick(chooser, Qt::LeftButton, Qt::NoModifier, QPoint(20, chooser->height() / 2));
    QTRY_COMPARE(chooser->selectedText(), QStringLiteral("Qui joue ?"));
    QTest::keyClicks(chooser, QStringLiteral("Lou"));
    QCOMPARE(chooser->text(), QStringLiteral("Lou"));

    // a name already there is left as it is
    QTest::mouseClick(s.child("Edit2"), Qt::LeftButton);
    QTest::mouseClick(chooser, Qt::LeftButton, Qt::NoModifier, QPoint(20, chooser->height() / 2));
    QTest::qWait(20);
    QCOMPARE(chooser->selectedText(), QString());
}

void WindowTest::timersFollowTheRecord() {
    // The play clock must tick 100 times in 100 seconds: a precise timer, restarted only when
    // the rules start it again, never at every render.
    ShownForm s;
    auto* timer1 = s.child<QTimer>("Timer1");
    auto* timer2 = s.child<QTimer>("Timer2");
    auto* timer3 = s.child<QTimer>("Timer3");
    for (QTimer* t : {timer1, timer2, timer3}) QCOMPARE(t->timerType(), Qt::PreciseTimer);
    QVERIFY(timer1->isActive());
    QCOMPARE(timer1->interval(), 456);
    QVERIFY(!timer2->isActive());
    QCOMPARE(timer2->interval(), 1000);
    QVERIFY(!timer3->isActive());
    QCOMPARE(timer3->interval(), 250);

    setEnabled(s.view.Timer2, true);
    setInterval(s.view.Timer3, 400);
    setEnabled(s.view.Timer3, true);
    s.render();
    QVERIFY(timer2->isActive());
    QVERIFY(timer3->isActive());
    QCOMPARE(timer3->interval(), 400);

    QTest::qWait(300);
    s.render();  // nothing changed: the clock runs on
    QVERIFY(timer2->remainingTime() < 800);
    setEnabled(s.view.Timer2, false);
    setEnabled(s.view.Timer2, true);  // stopped and started again within one event
    s.render();
    QVERIFY(timer2->remainingTime() > 900);

    setEnabled(s.view.Timer3, false);
    s.render();
    QVERIFY(!timer3->isActive());
}
