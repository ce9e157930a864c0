// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the window: its geometry, what each screen shows, the covers under the pointer,
// the gauge, the pictures it carries and the mirroring of the rules' view state.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "game/events.h"
#include "game/jeu.h"
#include "records/disk.h"
#include "tests/fake_environment.h"
#include "tests/window/shown_form.h"
#include "window/answer_edit.h"
#include "window/auto_label.h"
#include "window/bevel_panel.h"
#include "window/caption.h"
#include "window/digit_keys.h"
#include "window/gauge.h"
#include "window/history_lines.h"
#include "window/keypad.h"
#include "window/layout.h"
#include "window/picture_box.h"
#include "window/pictures.h"
#include "window/play_area.h"
#include "window/registration_edit.h"
#include "window/tform1.h"

using namespace calquino;

namespace {

const QColor kLilac(249, 174, 255);
const QColor kDarkGreen(0, 64, 0);
const QColor kEntryFace(221, 221, 255);
const QColor kEndFace(48, 170, 0);
const QColor kCardColour(255, 252, 252);
const QColor kCoverFace(226, 255, 0);
const QColor kGaugeGround(170, 16, 170);
const QColor kGaugeFrame(0, 128, 0);
const QColor kBarFill(0, 255, 0);
const QColor kBarPen(255, 0, 0);

// Where a position of the play area's inner area lies in GroupBox1's own coordinates.
QPoint inArea(int x, int y) {
    return QPoint(2, 16) + QPoint(x, y);
}

// Types a text key by key, characters outside ASCII included.
void type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString rgb(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The rules behind the window, with the covers' events wired from the event table.
struct PlayedForm : ShownForm {
    testing::FakeEnvironment env;
    Jeu jeu{env, systemDisk()};
    PlayedForm() {
        for (const Event& e : kEvents) {
            if (e.kind != EventKind::PointerEnter && e.kind != EventKind::PointerLeave) continue;
            auto* cover = form.control<PictureBox>(e.control);
            auto signal = e.kind == EventKind::PointerEnter ? &PictureBox::pointerEntered
                                                            : &PictureBox::pointerLeft;
            QObject::connect(cover, signal, [this, handler = e.handler] {
                (jeu.*handler)();
                form.render(jeu.view);
            });
        }
    }
    // Playing a problem: cards 5 and 4 under closed covers.
    void playing() {
        jeu.view.Entree.Visible = false;
        jeu.view.Image3.Picture = jeu.view.Image4.Picture = "plein";
        form.render(jeu.view);
    }
    void pointTo(QPoint areaPoint) {
        QTest::mouseMove(child("GroupBox1"), inArea(areaPoint.x(), areaPoint.y()));
    }
};

// A point of the card table away from the cards, the labels and the panels.
const QPoint kTable(400, 400);
// Inside the left cover, outside the "Commencer" button and the end panel.
const QPoint kLeftCoverOuter(100, 200);
// Inside the left cover and under the "Commencer" button and the end panel.
const QPoint kLeftCoverInner(260, 200);
const QPoint kRightCover(650, 200);

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsFramelessOnTopWithItsDesignSize();
    void playAreaFollowsTheLayoutRule_data();
    void playAreaFollowsTheLayoutRule();
    void controlsSitInTheirParentsInnerArea_data();
    void controlsSitInTheirParentsInnerArea();
    void layoutKeepsWhatTheDesignRequires();
    void windowedControlsLieAboveWhatTheyCover();
    void fontsResolveToMetricCompatibleFaces();
    void textIsMeasuredOnceTheWindowIsOnTheScreen();
    void screensShowTheirColours();
    void gaugeDrawsFrameBarAndScore_data();
    void gaugeDrawsFrameBarAndScore();
    void gaugeKeepsItsLatestDrawing();
    void coverLiftsWhilePointerIsOnItsWholeBox();
    void pointerOnAControlAboveACoverDoesNotReachIt();
    void coverFollowsOnlyPointerEvents_data();
    void coverFollowsOnlyPointerEvents();
    void coverFollowsThePointerWhileAButtonIsHeld();
    void picturesHaveTheirSizesChannelsAndColours();
    void cardsShowTheirDots_data();
    void cardsShowTheirDots();
    void renderMirrorsTheRecord();
    void renderLeavesTheHistoryCursorAlone();
    void readUserEditsCopiesWhatThePupilTyped();
    void historyLinesNotEditedKeepTheirBytes();
    void enterAtTheStartOfALineKeepsItsBytes();
    void historyLinesAreFoundInTheBlocks();
    void fingerOnACoverIsAPointerOnlyWhileItTouches();
    void keypadShowsOnlyWithATouchScreenAndMovesNothing();
    void keypadShowsWholeOrNotAtAll();
    void digitKeysAreFoundByTheirPlace();
    void titleShowsTheCaptionAsWritten();
    void typingANameReplacesTheChoosersPrompt();
    void timersFollowTheRecord();
    void answerBoxKeysGoThroughTheHook();
    void answerBoxTakesNoComposedText();
    void doubleClickInRegistrationBoxIsSignalled();
    void menuHasItsItemsInOrder();
    void tableControlsLieInTheirPanels();
    void everyControlHasAFrenchAccessibleName();
};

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

QTEST_MAIN(WindowTest)
#include "window_test.moc"
