// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen at 200 % (run with QT_SCALE_FACTOR=2): the layout keeps the design's
// geometry in device-independent pixels, every picture is the one drawn at twice the size (never
// the small one blown up) and the gauge is drawn in device pixels.

#include <QAction>
#include <QtTest>

#include "game/view_state.h"
#include "tests/window/shown_form.h"
#include "window/gauge.h"
#include "window/layout.h"
#include "window/pictures.h"
#include "window/tform1.h"

using namespace calquino;

namespace {

// Pixels along a row that are neither of the two flat colours either side of an edge: how wide
// the edge is blurred.
int blurredPixels(const QImage& image, int row, int from, int to, QColor a, QColor b) {
    int n = 0;
    for (int x = from; x < to; ++x) {
        const QColor c = image.pixelColor(x, row);
        if (c.rgb() != a.rgb() && c.rgb() != b.rgb()) ++n;
    }
    return n;
}

}  // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void layoutKeepsTheDesignGeometry() {
        // The proportions of the play area are measured in device-independent pixels: a control
        // laid out in device pixels would end up at half its place.
        ShownForm s;
        QCOMPARE(s.form.devicePixelRatioF(), 2.0);
        QCOMPARE(s.form.size(), QSize(851, 674));
        QCOMPARE(s.child("GroupBox1")->geometry(), QRect(19, 1, 813, 646));
        for (const Placement& p : kLayout) {
            QWidget* w = s.child(p.name.data());
            const QPoint at = p.box.topLeft() + (w->parentWidget() == s.child("GroupBox1") ? QPoint(2, 16)
                                                 : w->parentWidget() == s.child("Panel1")  ? QPoint(2, 2)
                                                                                          : QPoint(0, 0));
            QCOMPARE(w->pos(), at);
            if (!p.box.size().isEmpty()) QCOMPARE(w->size(), p.box.size());
        }
        const QImage whole = s.form.grab().toImage();
        QCOMPARE(whole.size(), QSize(1702, 1348));
    }

    void picturesAreTheirTwiceBitmaps_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"0", "1", "2", "3", "4", "5", "plein", "vide"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void picturesAreTheirTwiceBitmaps() {
        // Shown on the left card and the left cover, each picture is the 2x bitmap pixel for
        // pixel wherever it is opaque (transparent parts show the card below).
        QFETCH(QString, name);
        const bool cover = name == QLatin1String("plein") || name == QLatin1String("vide");
        ShownForm s;
        s.view.Entree.Visible = false;
        (cover ? s.view.Image3 : s.view.Image1).Picture = name.toStdString();
        s.form.render(s.view);
        const QImage shown = s.shown(cover ? "Image3" : "Image1");
        const QImage twice = pictureImage(name, 2.0);
        QCOMPARE(twice.size(), QSize(480, 480));
        QCOMPARE(twice.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), QSize(cover ? 484 : 480, cover ? 482 : 480));
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x) {
                const QColor want = twice.pixelColor(x, y);
                if (want.alpha() == 255 && shown.pixelColor(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("%1 differs at %2, %3").arg(name).arg(x).arg(y)));
            }
    }

    void twiceBitmapsAreSharperThanAnUpscale() {
        // A dot's edge is drawn in the 2x pixels: along the row through the centre dot of "1",
        // about one pixel blends card and black at each side, where the 1x card blown up to twice
        // its size blurs over several.
        const QImage twice = pictureImage(QStringLiteral("1"), 2.0);
        const QImage upscaled = pictureImage(QStringLiteral("1"), 1.0)
                                    .scaled(480, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QColor card(255, 252, 252);
        const int row = 241, from = 180, to = 240;  // the left edge of the dot
        const int sharp = blurredPixels(twice, row, from, to, card, Qt::black);
        const int blown = blurredPixels(upscaled, row, from, to, card, Qt::black);
        QVERIFY2(sharp <= 2, qPrintable(QString::number(sharp)));
        QVERIFY2(blown > sharp, qPrintable(QStringLiteral("%1 %2").arg(blown).arg(sharp)));

        // The other pictures: the logo shown on the entry panel, the information picture of the
        // menu and the program icon come at twice their size.
        ShownForm s;
        const QImage logo = s.shown("Image5");
        QCOMPARE(logo.size(), QSize(252, 258));
        const QImage logoTwice = pictureImage(QStringLiteral("logo"), 2.0);
        QCOMPARE(logoTwice.size(), QSize(252, 252));
        QCOMPARE(logo.copy(0, 0, 252, 252), logoTwice.convertToFormat(logo.format()));
        auto* about = s.form.findChild<QAction*>(QStringLiteral("MenuItem2"));
        QVERIFY(about);
        const QImage info = about->icon().pixmap(QSize(60, 60), 2.0).toImage();
        QCOMPARE(info.size(), QSize(120, 120));
        QCOMPARE(info.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 pictureImage(QStringLiteral("information"), 2.0)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const QImage icon = pictureIcon(QStringLiteral("icone")).pixmap(QSize(99, 99), 2.0).toImage();
        QCOMPARE(icon.size(), QSize(198, 198));
        QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 pictureImage(QStringLiteral("icone"), 2.0)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void gaugeIsDrawnInDevicePixels() {
        // The frame, the bar's outline and its fill fall on whole device pixels: two device pixels
        // for each pixel of the design, with no blend between them.
        ShownForm s;
        s.view.Entree.Visible = false;
        s.view.gauge.t = 100;
        s.view.gauge.score = 7;
        s.form.render(s.view);
        const QImage g = s.shown("gauge");
        QCOMPARE(g.size(), QSize(504, 174));
        const QColor frame(0, 128, 0), pen(255, 0, 0), fill(0, 255, 0);
        const int column = 20;  // left of the score
        QList<QColor> down;
        for (int y = 0; y < 10; ++y) down << g.pixelColor(column, y);
        QCOMPARE(down, (QList<QColor>{frame, frame, frame, frame, pen, pen, fill, fill, fill, fill}));
        QList<QColor> across;
        for (int x = 0; x < 8; ++x) across << g.pixelColor(x, 80);
        QCOMPARE(across, (QList<QColor>{frame, frame, frame, frame, pen, pen, fill, fill}));
        // the bar's bottom edge: its outline on rows 168 and 169, the frame from row 170
        QList<QColor> up;
        for (int y = 164; y < 174; ++y) up << g.pixelColor(column, y);
        QCOMPARE(up, (QList<QColor>{fill, fill, fill, fill, pen, pen, frame, frame, frame, frame}));

        // The score's strokes are as sharp as any text at this size: its black covers a glyph
        // about 2 x 48 points high.
        int top = -1, bottom = -1;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 200; x < 300; ++x)
                if (g.pixelColor(x, y) == QColor(Qt::black)) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        QVERIFY(top >= 0);
        QVERIFY2(bottom - top > 70, qPrintable(QStringLiteral("%1..%2").arg(top).arg(bottom)));
    }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
