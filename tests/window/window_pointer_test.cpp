// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The covers under the pointer and the finger, and the keypad for touch screens.

#include "tests/window/window_test.h"

void WindowTest::coverLiftsWhilePointerIsOnItsWholeBox() {
    // Each entry into a cover is one peek, whatever part of its box the pointer crosses (the left
    // cover's box is 2 pixels wider than its picture); moving inside adds none, and a leave closes
    // the cover without taking the peek back.
    PlayedForm s;
    s.playing();
    s.pointTo(kTable);
    QCOMPARE(s.jeu.state.regards, 0);

    s.pointTo(kLeftCoverOuter);
    QCOMPARE(s.jeu.state.regards, 1);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("vide"));
    QCOMPARE(rgb(s.colourAt("Image1", QPoint(120, 60))), rgb(kCardColour));
    s.pointTo(kLeftCoverOuter + QPoint(30, 30));
    QCOMPARE(s.jeu.state.regards, 1);

    s.pointTo(kTable);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));
    QCOMPARE(rgb(s.colourAt("Image1", QPoint(120, 60))), rgb(kCoverFace));
    QCOMPARE(s.jeu.state.regards, 1);

    s.pointTo(QPoint(66 + 241, 200));  // the strip right of the cover's picture
    QCOMPARE(s.jeu.state.regards, 2);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("vide"));

    s.pointTo(kRightCover);  // straight to the other cover: a leave, then an enter
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));
    QCOMPARE(s.jeu.view.Image4.Picture, std::string("vide"));
    QCOMPARE(s.jeu.state.regards, 3);
}

void WindowTest::pointerOnAControlAboveACoverDoesNotReachIt() {
    // "Commencer", the end panel and the entry panel take the pointer from the cover below:
    // only the uncovered parts of a cover count peeks.
    PlayedForm s;
    s.pointTo(kTable);
    s.pointTo(kLeftCoverOuter);  // entry screen
    QCOMPARE(s.jeu.state.regards, 0);

    s.pointTo(kTable);
    s.playing();
    s.jeu.view.commence.Visible = true;
    s.form.render(s.jeu.view);
    s.pointTo(kLeftCoverInner);
    QCOMPARE(s.jeu.state.regards, 0);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));
    s.pointTo(kLeftCoverOuter);
    QCOMPARE(s.jeu.state.regards, 1);
    s.pointTo(kLeftCoverInner);  // from the cover onto the button: the cover closes
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));

    s.jeu.view.commence.Visible = false;
    s.jeu.view.Fini.Visible = true;
    s.form.render(s.jeu.view);
    s.pointTo(kTable);
    s.pointTo(kLeftCoverInner);
    QCOMPARE(s.jeu.state.regards, 1);
    s.pointTo(kLeftCoverOuter);
    QCOMPARE(s.jeu.state.regards, 2);
}

void WindowTest::coverFollowsOnlyPointerEvents_data() {
    // A control hidden or shown over a resting pointer changes which control lies under it, but
    // the cover reacts only on the next pointer event: no peek is counted for a pointer that did
    // not move, and a lifted cover stays lifted until the pointer moves off it.
    QTest::addColumn<QPoint>("rest");
    QTest::addColumn<int>("change");  // 0: "Commencer" hidden, 1: end panel shown, 2: entry panel hidden
    QTest::addColumn<QString>("afterMove");
    QTest::addColumn<int>("peeksAfterMove");
    QTest::newRow("Commencer hidden over a closed cover") << kLeftCoverInner << 0 << "vide" << 1;
    QTest::newRow("end panel shown over a lifted cover") << kLeftCoverInner << 1 << "plein" << 1;
    QTest::newRow("entry panel hidden over a closed cover") << kLeftCoverOuter << 2 << "vide" << 1;
}

void WindowTest::coverFollowsOnlyPointerEvents() {
    QFETCH(QPoint, rest);
    QFETCH(int, change);
    QFETCH(QString, afterMove);
    QFETCH(int, peeksAfterMove);
    PlayedForm s;
    ViewState& v = s.jeu.view;
    v.Image3.Picture = v.Image4.Picture = "plein";
    if (change == 0) {  // the ready screen; the pupil clicks "Commencer" where it lies over the cover
        v.Entree.Visible = false;
        v.commence.Visible = true;
    } else if (change == 1) {  // playing, the pointer resting on the lifted cover
        v.Entree.Visible = false;
    }
    s.form.render(v);
    s.pointTo(kTable);
    s.pointTo(rest);
    if (change == 0) QTest::mouseClick(s.child("commence"), Qt::LeftButton);
    const int peeks = s.jeu.state.regards;
    const std::string picture = v.Image3.Picture;
    QCOMPARE(peeks, change == 1 ? 1 : 0);

    if (change == 0) v.commence.Visible = false;
    if (change == 1) v.Fini.Visible = true;
    if (change == 2) v.Entree.Visible = false;
    s.form.render(v);
    QTest::qWait(50);  // whatever Qt queued for the change has been delivered
    QCOMPARE(s.jeu.state.regards, peeks);
    QCOMPARE(v.Image3.Picture, picture);

    s.pointTo(rest + QPoint(1, 0));
    QCOMPARE(v.Image3.Picture, afterMove.toStdString());
    QCOMPARE(s.jeu.state.regards, peeksAfterMove);
}

void WindowTest::coverFollowsThePointerWhileAButtonIsHeld() {
    // A pupil who presses on the card table and drags onto a cover lifts it at once; dragged off,
    // it closes, before the button is released.
    PlayedForm s;
    s.playing();
    QWidget* area = s.child("GroupBox1");
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, inArea(kTable.x(), kTable.y()));
    s.pointTo(kLeftCoverOuter);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("vide"));
    QCOMPARE(s.jeu.state.regards, 1);
    s.pointTo(kRightCover);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));
    QCOMPARE(s.jeu.view.Image4.Picture, std::string("vide"));
    QCOMPARE(s.jeu.state.regards, 2);
    s.pointTo(kTable);
    QCOMPARE(s.jeu.view.Image4.Picture, std::string("plein"));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, inArea(kTable.x(), kTable.y()));
    QCOMPARE(s.jeu.state.regards, 2);

    // pressed on a cover: the press itself is a pointer event on it
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, inArea(kRightCover.x(), kRightCover.y()));
    QCOMPARE(s.jeu.view.Image4.Picture, std::string("vide"));
    QCOMPARE(s.jeu.state.regards, 3);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, inArea(kRightCover.x(), kRightCover.y()));
}

void WindowTest::fingerOnACoverIsAPointerOnlyWhileItTouches() {
    // Qt turns a finger into a mouse press, moves and a release. The finger lifted is the
    // pointer gone: the cover closes, and the next tap on it, in the next problem, lifts it and
    // counts again. A mouse keeps the cover lifted while it rests on it.
    PlayedForm s;
    s.playing();
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    QWidget* area = s.child("GroupBox1");
    const QPoint cover = inArea(kLeftCoverOuter.x(), kLeftCoverOuter.y());
    const QPoint table = inArea(kTable.x(), kTable.y());
    QTest::touchEvent(&s.form, finger.get()).press(0, area->mapTo(&s.form, cover), &s.form);
    QCOMPARE(s.jeu.state.regards, 1);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("vide"));
    QTest::touchEvent(&s.form, finger.get()).release(0, area->mapTo(&s.form, cover), &s.form);
    QCOMPARE(s.jeu.state.regards, 1);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));

    // the next problem: the same cover under the same finger counts another peek
    s.jeu.view.Image3.Picture = "plein";
    s.form.render(s.jeu.view);
    QTest::touchEvent(&s.form, finger.get()).press(0, area->mapTo(&s.form, cover), &s.form);
    QCOMPARE(s.jeu.state.regards, 2);
    QTest::touchEvent(&s.form, finger.get()).release(0, area->mapTo(&s.form, cover), &s.form);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));

    // a finger slid from the table onto the cover and off it
    QTest::touchEvent(&s.form, finger.get()).press(0, area->mapTo(&s.form, table), &s.form);
    QCOMPARE(s.jeu.state.regards, 2);
    QTest::touchEvent(&s.form, finger.get()).move(0, area->mapTo(&s.form, cover), &s.form);
    QCOMPARE(s.jeu.state.regards, 3);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("vide"));
    QTest::touchEvent(&s.form, finger.get()).move(0, area->mapTo(&s.form, table), &s.form);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("plein"));
    QTest::touchEvent(&s.form, finger.get()).release(0, area->mapTo(&s.form, table), &s.form);
    QCOMPARE(s.jeu.state.regards, 3);

    // a mouse resting on the cover keeps it lifted, and the release changes nothing
    s.pointTo(kTable);
    s.pointTo(kLeftCoverOuter);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, cover);
    QCOMPARE(s.jeu.state.regards, 4);
    QCOMPARE(s.jeu.view.Image3.Picture, std::string("vide"));
}

void WindowTest::keypadShowsOnlyWithATouchScreenAndMovesNothing() {
    // The keypad lies in the free band left of the answer panel, keys of 48 x 48 pixels at
    // least, and appears only when Qt lists a touch screen. Without one the window is what it
    // was, pixel for pixel; with one nothing outside the keypad's band changes.
    ShownForm s;
    s.view.Entree.Visible = false;
    s.view.Edit1.Enabled = true;
    s.view.BitBtn5.Enabled = true;
    s.view.Image3.Picture = s.view.Image4.Picture = "plein";
    s.render();
    auto* keypad = s.child("pave");
    QVERIFY(keypad);
    QVERIFY(!keypad->isVisible());
    const QImage without = s.form.grab().toImage();

    auto finger = std::unique_ptr<QPointingDevice>(QTest::createTouchDevice());
    s.render();
    QVERIFY(keypad->isVisible());
    QVERIFY(keypad->isEnabled());
    const QRect band(keypad->mapTo(&s.form, QPoint(0, 0)), keypad->size());
    QVERIFY2(QRect(20, 495, 291, 171).contains(band), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(band.x())
                                                                     .arg(band.y())
                                                                     .arg(band.width())
                                                                     .arg(band.height())));
    QVERIFY(!band.intersects(
        QRect(s.child("Panel1")->mapTo(&s.form, QPoint(0, 0)), s.child("Panel1")->size())));
    const QList<KeypadKey*> keys = keypad->findChildren<KeypadKey*>();
    QCOMPARE(keys.size(), 11);
    for (KeypadKey* key : keys) {
        QVERIFY(key->width() >= 48 && key->height() >= 48);
        QCOMPARE(key->focusPolicy(), Qt::NoFocus);
        QVERIFY(!key->accessibleName().isEmpty());
    }
    QCOMPARE(static_cast<Keypad*>(keypad)->key(0)->accessibleName(), QStringLiteral("effacer"));
    QCOMPARE(keypad->accessibleName(), QStringLiteral("pavé numérique"));
    const QImage with = s.form.grab().toImage();
    QCOMPARE(with.size(), without.size());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                QVERIFY2(band.contains(x, y),
                         qPrintable(QStringLiteral("pixel %1,%2 changed").arg(x).arg(y)));
                ++changed;
            }
    QVERIFY(changed > 0);

    finger.reset();  // the touch screen is gone
    s.render();
    QVERIFY(!keypad->isVisible());
    QCOMPARE(s.form.grab().toImage(), without);

    // a keypad is disabled with the answer box
    finger.reset(QTest::createTouchDevice());
    s.view.Edit1.Enabled = false;
    s.render();
    QVERIFY(keypad->isVisible());
    QVERIFY(!keypad->isEnabled());
}

// With a touch screen the keypad shows whole or not at all: on no screen does a panel or button
// lie over part of it (the end panel would cut it through the keys 4 and 9).
void WindowTest::keypadShowsWholeOrNotAtAll() {
    ShownForm s;
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    QWidget* keypad = s.child("pave");
    auto boxOf = [&s](QWidget* w) { return QRect(w->mapTo(&s.form, QPoint(0, 0)), w->size()); };
    struct Screen {
        const char* name;
        bool entree, fini, commence;
    };
    const Screen screens[] = {{"entry", true, false, false},
                              {"ready", false, false, true},
                              {"playing", false, false, false},
                              {"end", false, true, false}};
    for (const Screen& screen : screens) {
        s.view.Entree.Visible = screen.entree;
        s.view.Fini.Visible = screen.fini;
        s.view.commence.Visible = screen.commence;
        s.render();
        if (!keypad->isVisible()) continue;
        for (const char* above : {"Entree", "Fini", "commence"}) {
            QWidget* w = s.child(above);
            QVERIFY2(!w->isVisible() || !boxOf(w).intersects(boxOf(keypad)),
                     qPrintable(QStringLiteral("%1 screen: %2 lies over the keypad")
                                    .arg(QLatin1String(screen.name), QLatin1String(above))));
        }
    }
    s.view.Entree.Visible = s.view.Fini.Visible = s.view.commence.Visible = false;
    s.render();
    QVERIFY2(keypad->isVisible(), "the play screen shows the keypad");
}
