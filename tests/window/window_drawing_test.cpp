// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the screens, the gauge, the pictures and the cards show.

#include "tests/window/window_test.h"

void WindowTest::screensShowTheirColours() {
    // What the pupil sees on each screen is told apart by a few colours: the lilac margin, the
    // entry panel, the dark green frame and white table, the end panel.
    ShownForm s;
    QCOMPARE(rgb(s.colourAt("backdrop", QPoint(8, 300))), rgb(kLilac));
    QCOMPARE(rgb(s.colourAt("backdrop", QPoint(840, 650))), rgb(kLilac));
    QCOMPARE(rgb(s.colourAt("Entree", QPoint(200, 280))), rgb(kEntryFace));
    QCOMPARE(rgb(s.colourAt("GroupBox1", inArea(200, 280))), rgb(kEntryFace));

    s.view.Entree.Visible = false;
    s.view.commence.Visible = true;
    s.render();
    QCOMPARE(rgb(s.colourAt("GroupBox1", inArea(10, 300))), rgb(kDarkGreen));
    QCOMPARE(rgb(s.colourAt("GroupBox1", inArea(kTable.x(), kTable.y()))), rgb(Qt::white));
    QCOMPARE(rgb(s.colourAt("Image3", QPoint(120, 20))), rgb(kCardColour));  // lifted cover
    QCOMPARE(rgb(s.colourAt("Image3", QPoint(5, 5))), rgb(QColor(213, 255, 0)));

    s.view.commence.Visible = false;
    s.view.Image3.Picture = s.view.Image4.Picture = "plein";
    s.render();
    QCOMPARE(rgb(s.colourAt("Image3", QPoint(120, 20))), rgb(kCoverFace));
    QCOMPARE(rgb(s.colourAt("Image4", QPoint(120, 20))), rgb(kCoverFace));

    s.view.Fini.Visible = true;
    s.render();
    QCOMPARE(rgb(s.colourAt("Fini", QPoint(20, 400))), rgb(kEndFace));
    QCOMPARE(rgb(s.colourAt("GroupBox1", inArea(kTable.x(), kTable.y()))), rgb(kEndFace));
    QCOMPARE(rgb(s.colourAt("Image3", QPoint(60, 20))), rgb(kCoverFace));
}

void WindowTest::gaugeDrawsFrameBarAndScore_data() {
    QTest::addColumn<int>("t");
    QTest::addColumn<QList<QPoint>>("ground");
    QTest::addColumn<QList<QPoint>>("frame");
    QTest::addColumn<QList<QPoint>>("fill");
    QTest::addColumn<QList<QPoint>>("pen");
    // t = 0: the bar's top (89) lies under its bottom edge (85): only the two bottom rows change.
    QTest::newRow("t = 0") << 0 << QList<QPoint>{{30, 30}, {30, 84}}
                           << QList<QPoint>{{0, 0}, {1, 40}, {250, 40}, {30, 1}, {0, 86}}
                           << QList<QPoint>{{30, 86}} << QList<QPoint>{{30, 85}, {2, 86}};
    // t = 5: the rectangle has no height, nothing of the bar shows.
    QTest::newRow("t = 5") << 5 << QList<QPoint>{{30, 84}} << QList<QPoint>{{30, 85}, {30, 86}}
                           << QList<QPoint>{} << QList<QPoint>{};
    // t = 50: y1 = 89 - 43 = 46.
    QTest::newRow("t = 50") << 50 << QList<QPoint>{{30, 45}, {30, 20}}
                            << QList<QPoint>{{1, 60}, {251, 60}, {30, 85}}
                            << QList<QPoint>{{30, 47}, {30, 83}, {3, 60}, {248, 60}}
                            << QList<QPoint>{{30, 46}, {30, 84}, {2, 60}, {249, 60}};
    // t = 100: the bar fills rows 2 to 84 and columns 2 to 249.
    QTest::newRow("t = 100") << 100 << QList<QPoint>{}
                             << QList<QPoint>{{0, 0}, {1, 1}, {250, 40}, {30, 85}}
                             << QList<QPoint>{{30, 3}, {30, 83}, {3, 40}, {248, 40}}
                             << QList<QPoint>{{30, 2}, {30, 84}, {2, 40}, {249, 40}};
}

void WindowTest::gaugeDrawsFrameBarAndScore() {
    // The bar must rise by whole pixels as 87 x t crosses multiples of 100, inside a 2-pixel
    // margin; the score is written over it in the middle.
    QFETCH(int, t);
    QFETCH(QList<QPoint>, ground);
    QFETCH(QList<QPoint>, frame);
    QFETCH(QList<QPoint>, fill);
    QFETCH(QList<QPoint>, pen);
    ShownForm s;
    s.view.Entree.Visible = false;
    s.view.gauge.t = t;
    s.view.gauge.score = 8;
    s.render();
    const QImage image = s.form.grab().toImage();
    const QPoint origin = s.child("gauge")->mapTo(&s.form, QPoint(0, 0));
    auto check = [&](const QList<QPoint>& points, const QColor& colour) {
        for (QPoint p : points)
            QVERIFY2(image.pixelColor(origin + p) == colour,
                     qPrintable(QStringLiteral("at %1, %2: %3 instead of %4")
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(rgb(image.pixelColor(origin + p)), rgb(colour))));
    };
    check(ground, kGaugeGround);
    check(frame, kGaugeFrame);
    check(fill, kBarFill);
    check(pen, kBarPen);

    // the score "8": black pixels in the middle column, none near the sides
    int black = 0;
    for (int y = 0; y < 87; ++y)
        if (image.pixelColor(origin + QPoint(126, y)) == Qt::black) ++black;
    QVERIFY(black > 10);
    for (int y = 0; y < 87; ++y) QVERIFY(image.pixelColor(origin + QPoint(60, y)) != Qt::black);
}

void WindowTest::gaugeKeepsItsLatestDrawing() {
    // A drawing made while the entry or end panel covers the gauge must show once uncovered;
    // before any drawing the gauge shows its plain ground.
    ShownForm s;
    s.view.Entree.Visible = false;
    s.render();
    QCOMPARE(rgb(s.colourAt("gauge", QPoint(100, 60))), rgb(kGaugeGround));
    QCOMPARE(rgb(s.colourAt("gauge", QPoint(0, 0))), rgb(kGaugeGround));

    s.view.Fini.Visible = true;
    s.view.gauge.t = 50;
    s.render();
    s.view.Fini.Visible = false;
    s.render();
    QCOMPARE(rgb(s.colourAt("gauge", QPoint(10, 60))), rgb(kBarFill));
    QCOMPARE(rgb(s.colourAt("gauge", QPoint(0, 0))), rgb(kGaugeFrame));
}

void WindowTest::picturesHaveTheirSizesChannelsAndColours() {
    // The catalogue's pictures carry the cards and covers; a cover without its alpha channel
    // would hide the card when lifted.
    struct Expect {
        const char* name;
        QSize size;
        bool alpha;
    };
    for (const Expect& e : {Expect{"0", {240, 240}, false}, Expect{"5", {240, 240}, false},
                            Expect{"plein", {240, 240}, true}, Expect{"vide", {240, 240}, true},
                            Expect{"logo", {126, 126}, false}, Expect{"information", {60, 60}, true},
                            Expect{"icone", {99, 99}, true}}) {
        const QImage image = pictureImage(QLatin1String(e.name));
        QVERIFY2(!image.isNull(), e.name);
        QCOMPARE(image.size(), e.size);
        QCOMPARE(image.hasAlphaChannel(), e.alpha);
        QCOMPARE(image.depth(), 32);
    }
    QVERIFY(pictureImage(QStringLiteral("6")).isNull());

    const QImage blank = pictureImage(QStringLiteral("0"));
    for (QPoint p : {QPoint(0, 0), QPoint(46, 46), QPoint(120, 120), QPoint(239, 239)})
        QCOMPARE(rgb(blank.pixelColor(p)), rgb(kCardColour));

    const QImage closed = pictureImage(QStringLiteral("plein"));
    QCOMPARE(closed.pixelColor(120, 120), QColor(226, 255, 0, 255));
    QCOMPARE(closed.pixelColor(5, 120), QColor(213, 255, 0, 255));  // the band along the edges
    QCOMPARE(closed.pixelColor(1, 1), QColor(213, 255, 0, 255));
    QCOMPARE(closed.pixelColor(0, 0).alpha(), 0);                 // corner of the outer rim
    QVERIFY(qAbs(closed.pixelColor(0, 120).alpha() - 128) <= 2);  // mid-side: half transparent

    const QImage lifted = pictureImage(QStringLiteral("vide"));
    QCOMPARE(lifted.pixelColor(120, 120).alpha(), 0);
    QCOMPARE(lifted.pixelColor(17, 120).alpha(), 0);
    QCOMPARE(lifted.pixelColor(16, 120), QColor(213, 255, 0, 255));  // the frame
    QCOMPARE(lifted.pixelColor(120, 238), QColor(213, 255, 0, 255));
    QCOMPARE(lifted.pixelColor(239, 239).alpha(), 0);
    QVERIFY(qAbs(lifted.pixelColor(120, 239).alpha() - 128) <= 2);

    const QImage info = pictureImage(QStringLiteral("information"));
    QCOMPARE(info.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(info.pixelColor(30, 40), QColor(0, 150, 150));  // the letter's stem
    QVERIFY(info.pixelColor(12, 30).red() > 100 && info.pixelColor(12, 30).alpha() == 255);

    const QImage icon = pictureImage(QStringLiteral("icone"));
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) QCOMPARE(icon.pixelColor(x, y).alpha(), 255);
}

void WindowTest::cardsShowTheirDots_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QPoint>>("dots");
    QTest::addColumn<QList<QPoint>>("empty");
    const QPoint tl(46, 46), tr(192, 46), c(120, 120), bl(46, 192), br(192, 192);
    QTest::newRow("1") << "1" << QList<QPoint>{c} << QList<QPoint>{tl, tr, bl, br};
    QTest::newRow("2") << "2" << QList<QPoint>{tl, br} << QList<QPoint>{tr, c, bl};
    QTest::newRow("3") << "3" << QList<QPoint>{tl, c, br} << QList<QPoint>{tr, bl};
    QTest::newRow("4") << "4" << QList<QPoint>{tl, tr, bl, br} << QList<QPoint>{c};
    QTest::newRow("5") << "5" << QList<QPoint>{tl, tr, c, bl, br} << QList<QPoint>{};
}

void WindowTest::cardsShowTheirDots() {
    // A card's dots are its number, as on a die: a dot missing or misplaced is a wrong sum.
    QFETCH(QString, name);
    QFETCH(QList<QPoint>, dots);
    QFETCH(QList<QPoint>, empty);
    const QImage card = pictureImage(name);
    for (QPoint d : dots) {
        QCOMPARE(rgb(card.pixelColor(d)), rgb(Qt::black));
        QCOMPARE(rgb(card.pixelColor(d + QPoint(-20, 0))), rgb(Qt::black));  // about 44 across
        QCOMPARE(rgb(card.pixelColor(d + QPoint(-24, 0))), rgb(kCardColour));
        QCOMPARE(rgb(card.pixelColor(d + QPoint(16, -17))), rgb(QColor(122, 89, 89)));  // rim
    }
    for (QPoint d : empty) QCOMPARE(rgb(card.pixelColor(d)), rgb(kCardColour));
}
