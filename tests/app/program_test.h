// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program through its real window and its real event wiring, under the offscreen platform:
// a pupil registers, plays, peeks, answers, meets the error box, reaches the end of a period and
// quits by each path; the player file on disk is what the pupil's progress depends on. The tests
// are one class, whose parts are compiled apart (program_*_test.cpp); this header holds what they
// share.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPointingDevice>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <functional>
#include <memory>

#include "app/keys.h"
#include "app/program.h"
#include "app/qt_french.h"
#include "app/toolkit.h"
#include "window/digit_keys.h"
#include "window/gauge.h"

using namespace calquino;

// Answers every message box that opens while it lives, as a pupil would, and remembers its
// title and text. The error box is answered with `errorAnswer`.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(QMessageBox::StandardButton errorAnswer = QMessageBox::Ok)
        : errorAnswer_(errorAnswer) {
        connect(&poll_, &QTimer::timeout, this, [this] { closeOpenBox(); });
        poll_.start(5);
    }
    QStringList seen;
    // Runs on each box before it is answered, to look at the box and at the window behind it.
    std::function<void(QMessageBox*)> onBox;

private:
    void closeOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        if (onBox) onBox(box);
        const bool error = box->icon() == QMessageBox::Critical;
        box->button(error ? errorAnswer_ : QMessageBox::Ok)->click();
    }
    QMessageBox::StandardButton errorAnswer_;
    QTimer poll_;
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs this test program again in folder, under the offscreen platform, as the child that the
// environment variable `mode` names (see main), and waits for it to end.
inline bool runChild(QProcess& child, const QString& folder, const char* mode) {
    child.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(mode), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForFinished(30000);
}

inline QString today() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The program started in an empty working folder.
struct Started {
    QTemporaryDir folder;
    QString previous = QDir::currentPath();
    std::unique_ptr<Program> program;

    // inPlace: in the current working folder instead of a new empty one
    explicit Started(bool inPlace = false) {
        if (!inPlace) QDir::setCurrent(folder.path());
        program = std::make_unique<Program>();
        program->start();
        if (!QTest::qWaitForWindowExposed(&form())) qWarning("the window was not exposed");
    }
    ~Started() {
        program.reset();
        QDir::setCurrent(previous);
    }

    TForm1& form() { return program->form(); }
    Jeu& jeu() { return program->jeu(); }
    template <typename T = QWidget>
    T* child(const char* name) {
        T* c = form().findChild<T*>(QLatin1String(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    QString playerFile(const char* name) {
        return folder.filePath(QStringLiteral("Eleves/KEMU1/") + QLatin1String(name));
    }

    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void menu(const char* item) { child<QAction>(item)->trigger(); }
    void tick(const char* timer, int n = 1) {
        for (int i = 0; i < n; ++i) QMetaObject::invokeMethod(child<QTimer>(timer), "timeout");
    }
    // Keys go where the keyboard focus is, as on the real keyboard.
    void key(Qt::Key k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form();
        QTest::keyClick(target, k);
    }
    void typeAnswer(const QString& text) { QTest::keyClicks(child("Edit1"), text); }
    // Enter (or the number pad's Enter) held down: a press, the key's auto-repeats, then the
    // release, each sent where the keyboard focus is at that moment. The repeats come as Qt flags
    // them (a release and a press, both marked), or as an X server with detectable auto-repeat
    // sends them: presses alone, which Qt does not mark.
    // Or as a nested or remote X server sends them (Xephyr): a release and a press with the same
    // timestamp, which Qt marks only when it finds the press already queued (here it does not).
    enum class Repeats { FlaggedPairs, PressesOnly, UnflaggedPairs };
    void holdEnter(int repeats, Repeats style = Repeats::FlaggedPairs, int qtKey = Qt::Key_Return) {
        if (style == Repeats::UnflaggedPairs) {
            quint64 t = nextTimestamp(500);
            windowKey(QEvent::KeyPress, qtKey, t);
            for (int i = 0; i < repeats; ++i) {
                t += i == 0 ? 500 : 33;
                windowKey(QEvent::KeyRelease, qtKey, t);
                windowKey(QEvent::KeyPress, qtKey, t);
            }
            windowKey(QEvent::KeyRelease, qtKey, t + 20);
            settleKeys();
            return;
        }
        auto send = [this, qtKey](QEvent::Type type, bool autoRepeat) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form();
            const auto mods = qtKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            QKeyEvent event(type, qtKey, mods, QStringLiteral("\r"), autoRepeat);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < repeats; ++i) {
            if (style == Repeats::FlaggedPairs) send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, style == Repeats::FlaggedPairs);
        }
        send(QEvent::KeyRelease, false);
    }

    // A key event as the platform delivers it: to the window that has the keyboard (the box when
    // one is open), which hands it to its focused control; with the X server's timestamp, and the
    // X keycode of the key's place (Enter: 36, the number pad's: 104).
    void windowKey(QEvent::Type type, int qtKey, quint64 timestamp, bool autoRepeat = false) {
        QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &form();
        const quint32 code = qtKey == Qt::Key_Enter ? 104 : 36;
        const auto mods = qtKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QKeyEvent event(type, qtKey, mods, code, 0, 0, QStringLiteral("\r"), autoRepeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(window->windowHandle(), &event);
    }
    // A timestamp that many milliseconds after the last one given.
    quint64 nextTimestamp(quint64 after) { return timestamp_ += after; }
    // Long enough for a release to be known as one: no press of the same key followed it.
    static void settleKeys() { QTest::qWait(5 * kRepeatWaitMs); }
    quint64 timestamp_ = 100000;

    // Registers a pupil as a pupil does: double click, type, "Inscrire".
    void registerPupil(const QString& name) {
        QTest::mouseDClick(child("Edit2"), Qt::LeftButton);
        QTest::keyClicks(child("Edit2"), name);
        click("Button5");
    }
    // Registers Lou, then "Jouer" and Enter: playing.
    void playing() {
        registerPupil(QStringLiteral("Lou"));
        click("BitBtn1");
        key(Qt::Key_Return);
    }
    // A key as the platform gives it, with the code of its place on the keyboard, sent where
    // the keyboard focus is.
    void nativeKey(quint32 scanCode, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, qtKey, mods, scanCode, 0, 0, text);
            QApplication::sendEvent(target, &event);
        }
    }
    // A player at level 3, chosen in the chooser: "Niveau précédent" then has a level to go down.
    void playerAtLevel3() {
        QFile file(playerFile("Lou"));
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the player file");
        file.write("*_*\r\n3\r\nTes r\xc3\xa9sultats :\r\n");
        file.close();
        QLineEdit* chooser = child<QComboBox>("ComboBox1")->lineEdit();
        chooser->clear();
        QTest::keyClicks(chooser, QStringLiteral("Lou"));
    }
    void pointerOn(const char* cover) { QTest::mouseMove(child(cover), QPoint(120, 120)); }
    void pointerOnTable() { QTest::mouseMove(child("GroupBox1"), QPoint(420, 420)); }
};

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartPreparesThePlayerFolder();
    void registeringWritesTheFileAndEnablesJouer();
    void enterStartsPlayOnlyOnTheReadyScreen();
    void holdingEnterPressesOneButtonOnly_data();
    void holdingEnterPressesOneButtonOnly();
    void enterStartsPlayAfterNiveauPrecedent_data();
    void enterStartsPlayAfterNiveauPrecedent();
    void topRowTypesDigitsInTheAnswerBoxOnly_data();
    void topRowTypesDigitsInTheAnswerBoxOnly();
    void numberPadWithoutNumLockTypesDigits();
    void topRowByVirtualKeyOnWindows();
    void keypadTypesInTheAnswerBox();
    void peeksAnswersAndTheGauge();
    void answerThreeDotOpensTheErrorBoxAndLeavesTheProblemOpen();
    void keyboardReturnsToTheAnswerBoxAfterABox_data();
    void keyboardReturnsToTheAnswerBoxAfterABox();
    void aKeyHeldFromBeforeABoxDoesNotCloseIt_data();
    void aKeyHeldFromBeforeABoxDoesNotCloseIt();
    void aBoxOverARestingPointerCountsNoPeek_data();
    void aBoxOverARestingPointerCountsNoPeek();
    void hundredTicksEndThePeriodAndSaveTheDatedLine();
    void failedSaveOnQuittingKeepsTheProgramRunning();
    void listedNameThatIsNotUtf8LoadsItsFile();
    void savedHistoryKeepsWhatThePupilDidNotTouch();
    void quittingPathsSaveOrNot();
    void cancelInTheErrorBoxEndsTheProgramAtOnce();
    void fullScreenThenNormal();
    void withoutADisplayItSaysSoInOneLine_data();
    void withoutADisplayItSaysSoInOneLine();
    void deferredStyleIconsAreTheStylesOwn();
    void boxesLoadNoImageFormatPlugin();
    void registrationBoxContextMenuIsFrench();
};
