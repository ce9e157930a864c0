// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window and its controls lie, their fonts, menu, title and accessible names.

#include "tests/window/window_test.h"

void WindowTest::windowIsFramelessOnTopWithItsDesignSize() {
    // The pupil must not move, resize or hide the window; the play area must sit at 19, 1 with
    // the 20-pixel menu bar above it.
    ShownForm s;
    QCOMPARE(s.form.objectName(), QStringLiteral("Form1"));
    QVERIFY(s.form.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(s.form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(s.form.geometry(), QRect(110, 5, 851, 674));
    QCOMPARE(s.form.windowTitle(), QStringLiteral("Calquino."));
    QCOMPARE(s.form.menuBar()->height(), 20);
    QCOMPARE(s.form.centralWidget()->size(), QSize(851, 654));
    QCOMPARE(s.child("GroupBox1")->geometry(), QRect(19, 1, 813, 646));
}

void WindowTest::playAreaFollowsTheLayoutRule_data() {
    QTest::addColumn<QSize>("inner");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("design size") << QSize(851, 654) << QPoint(19, 1);
    QTest::newRow("height 651") << QSize(851, 651) << QPoint(19, 0);
    for (int h = 652; h <= 656; ++h) QTest::addRow("height %d", h) << QSize(851, h) << QPoint(19, 1);
    QTest::newRow("height 657") << QSize(851, 657) << QPoint(19, 2);
    QTest::newRow("odd free width") << QSize(852, 654) << QPoint(20, 1);
    QTest::newRow("narrow") << QSize(800, 600) << QPoint(5, 0);
    QTest::newRow("full screen 1024 x 768") << QSize(1024, 748) << QPoint(106, 17);
    QTest::newRow("full screen 1280 x 1024") << QSize(1280, 1004) << QPoint(234, 59);
}

void WindowTest::playAreaFollowsTheLayoutRule() {
    // The play area never scales: only its place changes with the window's inner area.
    QFETCH(QSize, inner);
    QFETCH(QPoint, position);
    QCOMPARE(playAreaPosition(inner), position);
    ShownForm s;
    s.view.Form1 = {"Calquino.", 0, 0, inner.width(), inner.height() + kMenuBarHeight};
    s.render();
    QCOMPARE(s.form.size(), inner + QSize(0, kMenuBarHeight));
    QTRY_COMPARE(s.form.centralWidget()->size(), inner);
    QCOMPARE(s.child("GroupBox1")->geometry(), QRect(position, QSize(813, 646)));
}

void WindowTest::controlsSitInTheirParentsInnerArea_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");  // from the layout table; an empty size: a label sized by its text
    for (const Placement& p : kLayout)
        QTest::newRow(p.name.data()) << QString::fromLatin1(p.name.data(), p.name.size()) << p.box;
}

void WindowTest::controlsSitInTheirParentsInnerArea() {
    // Positions are given in the parent's inner area (below the group frame's title band, inside
    // the answer panel's border); a control off by that offset overlaps its neighbours.
    QFETCH(QString, name);
    QFETCH(QRect, box);
    ShownForm s;
    QWidget* w = s.form.findChild<QWidget*>(name);
    QVERIFY(w);
    const QString parent = w->parentWidget()->objectName();
    const QPoint inner = parent == QLatin1String("GroupBox1") ? QPoint(2, 16)
                         : parent == QLatin1String("Panel1")  ? QPoint(2, 2)
                                                              : QPoint(0, 0);
    QCOMPARE(w->pos(), inner + box.topLeft());
    if (!box.size().isEmpty()) QCOMPARE(w->size(), box.size());
}

void WindowTest::layoutKeepsWhatTheDesignRequires() {
    // What the places must satisfy, whatever their numbers: the covers' offsets over the cards,
    // the panels over what they hide, the answer panel clear of the card table and the labels,
    // and every control inside its parent.
    ShownForm s;
    auto box = [&](const char* name) { return s.child(name)->geometry(); };
    QCOMPARE(box("Image3").topLeft() - box("Image1").topLeft(), QPoint(2, -1));
    QCOMPARE(box("Image4").topLeft() - box("Image2").topLeft(), QPoint(-1, 0));
    for (const char* card : {"Image1", "Image2", "Image4"}) QCOMPARE(box(card).size(), QSize(240, 240));
    QCOMPARE(box("Image3").size(), QSize(242, 241));

    // the entry panel: from 15 pixels above the inner area to 1 below it, across its whole width
    const QRect inner(QPoint(2, 16), QSize(809, 628));
    QCOMPARE(box("Entree").top(), inner.top() - 15);
    QCOMPARE(box("Entree").bottom(), inner.bottom() + 1);
    QVERIFY(box("Entree").left() <= inner.left() && box("Entree").right() >= inner.right());

    // the end panel: all of the answer panel, the left 86 pixels of the gauge panel
    QVERIFY(box("Fini").contains(box("Panel1")));
    QCOMPARE(box("Fini").intersected(box("Panel2")),
             QRect(box("Panel2").topLeft(), QSize(86, box("Panel2").height())));

    // "Commencer": over the middle of the cards, inside their outer edges
    for (const char* image : {"Image1", "Image2", "Image3", "Image4"})
        QVERIFY2(box("commence").intersects(box(image)), image);
    QVERIFY(box("commence").left() > box("Image1").left());
    QVERIFY(box("commence").right() < box("Image2").right());

    for (const char* panel : {"Panel1", "Panel2"})
        for (const char* other :
             {"Shape1", "Image1", "Image2", "Image3", "Image4", "Label1", "Label2", "Label3", "Label6"})
            QVERIFY2(!box(panel).intersects(box(other)),
                     qPrintable(QStringLiteral("%1 %2").arg(panel, other)));
    QVERIFY(!box("Panel1").intersects(box("Panel2")));
    QVERIFY(box("Label2").bottom() < box("Panel1").top());
    QVERIFY(box("Label3").bottom() < box("Panel1").top());

    for (const Placement& p : kLayout) {
        QWidget* w = s.child(p.name.data());
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), p.name.data());
    }
}

void WindowTest::windowedControlsLieAboveWhatTheyCover() {
    // The entry panel hides the whole play area, "Commencer" the middle of the cards, and the
    // end panel the answer panel and the left 86 pixels of the gauge panel.
    ShownForm s;
    auto* area = s.child("GroupBox1");
    auto topAt = [&](QPoint p) {
        QWidget* w = area->childAt(inArea(p.x(), p.y()));
        while (w && w->parentWidget() != area) w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    QCOMPARE(topAt(kLeftCoverOuter), QStringLiteral("Entree"));
    QCOMPARE(topAt(QPoint(5, -14)), QStringLiteral("Entree"));
    QCOMPARE(topAt(QPoint(808, 628)), QStringLiteral("Entree"));

    s.view.Entree.Visible = false;
    s.view.commence.Visible = true;
    s.render();
    QCOMPARE(topAt(kLeftCoverOuter), QStringLiteral("Image3"));
    QCOMPARE(topAt(kLeftCoverInner), QStringLiteral("commence"));
    QCOMPARE(topAt(QPoint(65, 200)), QStringLiteral("Image1"));   // the card's left strip
    QCOMPARE(topAt(QPoint(703, 200)), QStringLiteral("Image2"));  // the card's right column
    QCOMPARE(topAt(QPoint(307, 320)), QStringLiteral("Image3"));  // the cover's own right strip

    s.view.commence.Visible = false;
    s.view.Fini.Visible = true;
    s.render();
    QCOMPARE(topAt(QPoint(390, 530)), QStringLiteral("Fini"));  // over the answer box
    QCOMPARE(topAt(QPoint(602, 520)), QStringLiteral("Fini"));  // the gauge panel's left part
    QCOMPARE(topAt(QPoint(603, 520)), QStringLiteral("Panel2"));
    QCOMPARE(topAt(kLeftCoverOuter), QStringLiteral("Image3"));
}

void WindowTest::textIsMeasuredOnceTheWindowIsOnTheScreen() {
    // Measuring a text loads its font, which would hold the window back at start-up: the labels
    // and the text fields get their sizes and fonts when the window is exposed, before its first
    // frame is drawn, and a caption changed while the window is off the screen waits likewise.
    TForm1 form;
    auto* label1 = form.findChild<AutoLabel*>(QStringLiteral("Label1"));
    auto* label5 = form.findChild<AutoLabel*>(QStringLiteral("Label5"));
    const auto fitted = [](const QLabel* l) { return l->size() == textBox(l->font(), l->text()); };
    QVERIFY(!fitted(label1));
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("Edit1"))->font().pixelSize(), -1);

    struct FirstPaint : QObject {
        QSize size;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && size.isEmpty())
                size = static_cast<QWidget*>(watched)->size();
            return false;
        }
    } firstPaint;
    label5->installEventFilter(&firstPaint);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(firstPaint.size, textBox(label5->font(), label5->text()));
    QVERIFY(fitted(label1));
    for (const auto& [name, pixels] :
         {std::pair{"Edit1", 53}, {"Edit2", 21}, {"ComboBox1", 43}, {"Memo1", 19}})
        QCOMPARE(form.findChild<QWidget*>(QLatin1String(name))->font().pixelSize(), pixels);
    QTRY_VERIFY(!QApplication::windowIcon().isNull());

    form.hide();
    ViewState v;
    v.Label5.Caption = "Nombre de niveaux disponibles : 3  ";
    form.render(v);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(label5->text(), QStringLiteral("Nombre de niveaux disponibles : 3  "));
    QVERIFY(fitted(label5));
}

void WindowTest::fontsResolveToMetricCompatibleFaces() {
    // Every size of the layout was measured in these two families; another face would make the
    // labels and captions wider or narrower than their places.
    ShownForm s;
    const QFontInfo serif(s.child("Label1")->font());
    QCOMPARE(serif.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(serif.pixelSize(), 21);
    const QFontInfo sans(s.child("Label6")->font());
    QCOMPARE(sans.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(sans.pixelSize(), 48);
    const QFontInfo answer(s.child("Edit1")->font());
    QCOMPARE(answer.family(), QStringLiteral("Liberation Serif"));
    QVERIFY(answer.bold());
    QVERIFY(QFontInfo(s.child("BitBtn4")->font()).italic());
}

void WindowTest::titleShowsTheCaptionAsWritten() {
    // "[*]" is Qt's place for a modified mark; a player's name may hold it.
    ShownForm s;
    for (const char* caption :
         {" Trouver le résoultat d'une somme. Tu es [*]Lou[*][*] et tu joues au niveau 1.",
          "Calquino."}) {
        s.view.Form1.Caption = caption;
        s.render();
        QCOMPARE(s.form.windowHandle()->title(), QString::fromUtf8(caption));
    }
}

void WindowTest::menuHasItsItemsInOrder() {
    // The program finds each command by its item name; the captions are what the pupil reads.
    ShownForm s;
    auto titles = [](const QMenu* menu) {
        QStringList list;
        for (QAction* a : menu->actions()) list << a->objectName() + ' ' + a->text();
        return list;
    };
    QStringList bar;
    for (QAction* a : s.form.menuBar()->actions()) bar << a->objectName() + ' ' + a->text();
    QCOMPARE(bar, (QStringList{"MenuItem3 Fichier", "MenuItem1 Information"}));
    QCOMPARE(titles(s.child<QMenu>("MenuItem3")),
             (QStringList{"MenuItem5 Niveau précédent", "MenuItem6 Changer de joueur",
                          "MenuItem7 Affichage", "MenuItem4 Quitter"}));
    QCOMPARE(titles(s.child<QMenu>("MenuItem7")),
             (QStringList{"MenuItem9 Normal", "MenuItem8 Plein écran"}));
    QCOMPARE(titles(s.child<QMenu>("MenuItem1")), (QStringList{"MenuItem2 A propos ..."}));
    QVERIFY(!s.child<QAction>("MenuItem2")->icon().isNull());
    for (const char* name :
         {"MenuItem2", "MenuItem4", "MenuItem5", "MenuItem6", "MenuItem8", "MenuItem9"})
        QVERIFY(s.child<QAction>(name)->shortcut().isEmpty());
}

void WindowTest::tableControlsLieInTheirPanels() {
    // The headless driver decides what a pupil can reach from the panel the control table gives
    // for each control; a control placed in another panel would be reachable there and not here.
    ShownForm s;
    for (const ControlEntry& entry : kControls) {
        const QString name = QString::fromLatin1(entry.name.data(), entry.name.size());
        const QObject* control = s.form.control<QObject>(entry.name);
        const QObject* panel = control->parent();
        while (panel && panel->objectName() != QLatin1String("Entree") &&
               panel->objectName() != QLatin1String("Fini") && panel != &s.form)
            panel = panel->parent();
        const Place expected = !control->isWidgetType() || control == &s.form ? Place::Window
                               : panel && panel->objectName() == QLatin1String("Entree")
                                   ? Place::EntryPanel
                               : panel && panel->objectName() == QLatin1String("Fini") ? Place::EndPanel
                                                                                       : Place::PlayArea;
        QVERIFY2(entry.place == expected, qPrintable(name));
    }
}

void WindowTest::everyControlHasAFrenchAccessibleName() {
    // A screen reader names each control by its text, or by its role where it has none.
    ShownForm s;
    const char* names[] = {"GroupBox1", "Shape1",  "Label1",  "Label3",   "Label2", "Image1",
                           "Image2",    "Image3",  "Image4",  "Label6",   "Panel2", "gauge",
                           "Panel1",    "Edit1",   "BitBtn5", "commence", "Fini",   "Label4",
                           "BitBtn2",   "BitBtn3", "BitBtn4", "Entree",   "Label5", "Image5",
                           "ComboBox1", "Memo1",   "BitBtn1", "Edit2",    "Button5"};
    for (const char* name : names) {
        QWidget* w = s.child(name);
        QVERIFY2(w, name);
        QVERIFY2(!w->accessibleName().isEmpty(), name);
    }
    QCOMPARE(s.child("Image1")->accessibleName(), QStringLiteral("carte de gauche"));
    QCOMPARE(s.child("Image3")->accessibleName(), QStringLiteral("cache de gauche"));
    QCOMPARE(s.child("Image4")->accessibleName(), QStringLiteral("cache de droite"));
    QCOMPARE(s.child("gauge")->accessibleName(), QStringLiteral("jauge du temps et du score"));
    QCOMPARE(s.child("Label4")->accessibleName(), QStringLiteral("message de fin"));
    QCOMPARE(s.child("commence")->accessibleName(), QStringLiteral("Commencer"));
    QCOMPARE(s.child("Image3")->accessibleDescription(), QStringLiteral("cache levé"));

    s.view.Label4.Caption = "Pas assez de points.\rTu restes au niveau 1.";
    s.view.Image3.Picture = "plein";
    s.view.gauge.t = 12;
    s.view.gauge.score = 3;
    s.render();
    QCOMPARE(s.child("Label4")->accessibleName(),
             QStringLiteral("Pas assez de points. Tu restes au niveau 1."));
    QCOMPARE(s.child("Image3")->accessibleDescription(), QStringLiteral("cache fermé"));
    QCOMPARE(s.child("gauge")->accessibleDescription(),
             QStringLiteral("temps : 12 secondes sur 100 ; score : 3"));
}
