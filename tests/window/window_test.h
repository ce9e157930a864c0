// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Widget tests of the window: its geometry, what each screen shows, the covers under the pointer,
// the gauge, the pictures it carries and the mirroring of the rules' view state. The tests are one
// class, whose parts are compiled apart (window_*_test.cpp); this header holds what they share.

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
inline QPoint inArea(int x, int y) {
    return QPoint(2, 16) + QPoint(x, y);
}

// Types a text key by key, characters outside ASCII included.
inline void type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline QString rgb(const QColor& c) {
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
