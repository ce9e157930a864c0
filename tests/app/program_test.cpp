// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program through its real window and its real event wiring, under the offscreen platform:
// a pupil registers, plays, peeks, answers, meets the error box, reaches the end of a period and
// quits by each path; the player file on disk is what the pupil's progress depends on.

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

namespace {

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

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs this test program again in folder, under the offscreen platform, as the child that the
// environment variable `mode` names (see main), and waits for it to end.
bool runChild(QProcess& child, const QString& folder, const char* mode) {
    child.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(mode), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForFinished(30000);
}

QString today() {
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

}  // namespace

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

// First start in an empty folder: the player folder appears and the chooser asks who plays.
void ProgramTest::firstStartPreparesThePlayerFolder() {
    Started s;
    QVERIFY(QFileInfo(s.folder.filePath(QStringLiteral("Eleves/KEMU1"))).isDir());
    QCOMPARE(s.child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Qui joue ?"));
    QCOMPARE(s.child<QComboBox>("ComboBox1")->count(), 0);
    QVERIFY(s.child("Entree")->isVisible());
    QVERIFY(!s.child("BitBtn1")->isEnabled());
    QCOMPARE(s.jeu().state.joueur, std::string("null"));
    QCOMPARE(s.form().size(), QSize(851, 674));
}

// Registration by double click, typing and "Inscrire" writes the file and lets the pupil play.
void ProgramTest::registeringWritesTheFileAndEnablesJouer() {
    Started s;
    s.registerPupil(QStringLiteral("Lou"));
    QCOMPARE(fileBytes(s.playerFile("Lou")), QByteArray("*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n"));
    QVERIFY(s.child("BitBtn1")->isEnabled());
    QCOMPARE(s.child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Lou"));
    QCOMPARE(s.child<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("Tes résultats :"));
    QCOMPARE(s.form().windowTitle(),
             QStringLiteral(" Trouver le résoultat d'une somme. Tu es Lou et tu joues au niveau 1."));
}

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

// Peeks come from pointer moves; a right answer with Enter scores and shows in the gauge; a wrong
// one shows "NON" and the result, with the box disabled.
void ProgramTest::peeksAnswersAndTheGauge() {
    Started s;
    s.playing();
    Jeu& j = s.jeu();
    s.pointerOnTable();
    s.pointerOn("Image3");
    QCOMPARE(j.state.regards, 1);
    QCOMPARE(j.view.Image3.Picture, std::string("vide"));
    s.pointerOn("Image4");
    QCOMPARE(j.view.Image3.Picture, std::string("plein"));  // leaving a cover closes it
    s.pointerOnTable();
    QCOMPARE(j.state.regards, 2);

    s.typeAnswer(QString::number(j.state.somme));
    s.key(Qt::Key_Return);
    QCOMPARE(j.state.points, 1);
    QCOMPARE(j.view.gauge.score, std::optional<int>(1));
    QCOMPARE(s.child<QTimer>("Timer3")->interval(), 100);

    s.tick("Timer3", 7);
    QCOMPARE(j.state.repondu, 0);
    QCOMPARE(s.child<QLineEdit>("Edit1")->text(), QString());
    s.typeAnswer(QString::number((j.state.somme + 1) % 10));
    s.key(Qt::Key_Return);
    QVERIFY(s.child("Label3")->isVisible());
    QCOMPARE(s.child<QLabel>("Label3")->text(), QStringLiteral("NON"));
    QVERIFY(s.child("Label2")->isVisible());
    QVERIFY(!s.child("Edit1")->isEnabled());
    QCOMPARE(s.child<QTimer>("Timer3")->interval(), 400);
    QCOMPARE(j.state.points, 1);
}

// "3." can be typed; confirming it opens the error box, and after OK the problem is still open.
// The box's buttons are the ones its French warning names: OK by default, Cancel as "Annuler".
void ProgramTest::answerThreeDotOpensTheErrorBoxAndLeavesTheProblemOpen() {
    Started s;
    s.playing();
    BoxCloser closer;
    QString buttons;
    closer.onBox = [&](QMessageBox* box) {
        buttons = QStringLiteral("icon %1, default %2, escape %3")
                      .arg(box->icon())
                      .arg(box->defaultButton()->text())
                      .arg(box->escapeButton()->text());
    };
    s.typeAnswer(QStringLiteral("3."));
    s.key(Qt::Key_Return);
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(closer.seen[0].startsWith(QStringLiteral("calquino: \"3.\" is an invalid integer")));
    QVERIFY(closer.seen[0].contains(QStringLiteral("Annuler pour arrêter le programme")));
    QCOMPARE(buttons, QStringLiteral("icon %1, default OK, escape Annuler").arg(QMessageBox::Critical));
    QCOMPARE(s.jeu().state.repondu, 0);
    QVERIFY(s.child("Edit1")->isEnabled());
    QCOMPARE(s.child<QLineEdit>("Edit1")->text(), QStringLiteral("3."));

    // corrected, the same problem is judged
    QTest::keyClick(s.child("Edit1"), Qt::Key_Backspace);
    QTest::keyClick(s.child("Edit1"), Qt::Key_Backspace);
    s.typeAnswer(QString::number(s.jeu().state.somme));
    QCOMPARE(s.child<QLineEdit>("Edit1")->text(), QString::number(s.jeu().state.somme));
    QTest::keyClick(s.child("Edit1"), Qt::Key_Return);
    QCOMPARE(s.jeu().state.repondu, 1);
    QCOMPARE(s.jeu().state.points, 1);
}

// After a message box the keyboard goes back to the answer box when it is open: a pupil who
// clicked "Vérifier" on an empty box, or on "3.", types the next digits into the box, not into
// the button that opened the box (where Enter would only open the box again).
void ProgramTest::keyboardReturnsToTheAnswerBoxAfterABox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::newRow("Tu n'as rien écrit") << QString() << QStringLiteral("calquino: Tu n'as rien écrit");
    QTest::newRow("error box") << QStringLiteral("3.")
                               << QStringLiteral("calquino: \"3.\" is an invalid integer");
}

void ProgramTest::keyboardReturnsToTheAnswerBoxAfterABox() {
    QFETCH(QString, typed);
    QFETCH(QString, box);
    Started s;
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    s.playing();
    auto* answer = s.child<QLineEdit>("Edit1");
    s.typeAnswer(typed);
    {
        BoxCloser closer;
        QTest::mouseClick(s.child("BitBtn5"), Qt::LeftButton);
        QCOMPARE(closer.seen.size(), 1);
        QVERIFY2(closer.seen[0].startsWith(box), qPrintable(closer.seen[0]));
    }
    // the control that gets the keyboard when the window is active again
    QWidget* keyboard = s.form().focusWidget();
    QVERIFY2(keyboard == answer, qPrintable(QStringLiteral("the keyboard goes to %1")
                                                .arg(keyboard ? keyboard->objectName() : QString())));
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QCOMPARE(answer->text(), typed + QStringLiteral("4"));
}

// A message box reacts only to a key pressed while it is shown. Enter held in the answer box
// across the end of a period, or on "3." whose error box it opened, does not close the box,
// however the server repeats it (marked pairs, presses alone, or release and press pairs with one
// timestamp that Qt left unmarked), nor when it comes up; Enter pressed and released in the box
// does.
void ProgramTest::aKeyHeldFromBeforeABoxDoesNotCloseIt_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("repeats");
    const std::pair<const char*, const char*> boxes[] = {{"end box", ""}, {"error box", "3."}};
    const std::pair<const char*, Started::Repeats> styles[] = {
        {"marked pairs", Started::Repeats::FlaggedPairs},
        {"presses", Started::Repeats::PressesOnly},
        {"unmarked pairs", Started::Repeats::UnflaggedPairs}};
    for (const auto& [box, answer] : boxes)
        for (const auto& [style, repeats] : styles)
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(box), QLatin1String(style))))
                << QString::fromUtf8(answer) << static_cast<int>(repeats);
}

void ProgramTest::aKeyHeldFromBeforeABoxDoesNotCloseIt() {
    QFETCH(QString, answer);
    QFETCH(int, repeats);
    const auto style = static_cast<Started::Repeats>(repeats);
    Started s;
    s.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form()));
    s.playing();
    s.typeAnswer(answer);

    QPointer<QMessageBox> first;
    bool opened = false;
    bool stayed = false;
    bool freshEnterClosed = false;
    QTimer poll;
    // Any box but the first one (opened again by a repeat that closed the first) is closed.
    QTimer others;
    QObject::connect(&others, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != first && first) box->button(QMessageBox::Ok)->click();
    });
    others.start(5);
    // Inside the box's own event loop, once it shows: the key's repeats and its release, then a
    // fresh Enter.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (first || !box || !box->isVisible()) return;
        first = box;
        opened = true;
        poll.stop();
        quint64 t = s.nextTimestamp(500);
        for (int i = 0; i < 10 && first; ++i, t = s.nextTimestamp(33)) {
            if (style != Started::Repeats::PressesOnly)
                s.windowKey(QEvent::KeyRelease, Qt::Key_Return, t,
                            style == Started::Repeats::FlaggedPairs);
            s.windowKey(QEvent::KeyPress, Qt::Key_Return, t, style == Started::Repeats::FlaggedPairs);
            QTest::qWait(2);
        }
        if (first) s.windowKey(QEvent::KeyRelease, Qt::Key_Return, s.nextTimestamp(10));
        s.settleKeys();
        stayed = first && first->isVisible();
        if (stayed) {
            s.windowKey(QEvent::KeyPress, Qt::Key_Return, s.nextTimestamp(400));
            s.windowKey(QEvent::KeyRelease, Qt::Key_Return, s.nextTimestamp(90));
            s.settleKeys();
            freshEnterClosed = !first || !first->isVisible();
        }
        if (first && first->isVisible()) first->button(QMessageBox::Ok)->click();
    });
    poll.start(5);
    // Enter goes down in the answer box; the period ends while it is held
    s.windowKey(QEvent::KeyPress, Qt::Key_Return, s.nextTimestamp(1000));
    if (answer.isEmpty()) s.tick("Timer2", 100);
    QVERIFY(opened);
    QVERIFY2(stayed, "the held key closed the box");
    QVERIFY2(freshEnterClosed, "Enter pressed and released in the box did not close it");
}

// A box that opens and closes over a pointer resting on a cover is no pointer event: the pupil
// who peeked twice keeps the two peeks, and a right answer after the box still scores.
void ProgramTest::aBoxOverARestingPointerCountsNoPeek_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("error box for 3.") << QStringLiteral("calquino: \"3.\" is an invalid integer");
    QTest::newRow("nothing written, Vérifier by the keyboard")
        << QStringLiteral("calquino: Tu n'as rien écrit");
    QTest::newRow("end of the period") << QStringLiteral("Bravo !: C'est fini pour cette fois.");
}

void ProgramTest::aBoxOverARestingPointerCountsNoPeek() {
    QFETCH(QString, box);
    Started s;
    s.playing();
    Jeu& j = s.jeu();
    s.pointerOnTable();
    s.pointerOn("Image3");
    s.pointerOn("Image4");
    QCOMPARE(j.state.regards, 2);
    {
        BoxCloser closer;
        if (box.contains(QLatin1String("3."))) {
            s.typeAnswer(QStringLiteral("3."));
            s.key(Qt::Key_Return);
        } else if (box.contains(QLatin1String("rien"))) {
            s.child("BitBtn5")->setFocus(Qt::TabFocusReason);
            s.key(Qt::Key_Return);
        } else {
            s.tick("Timer2", 100);
        }
        QTRY_COMPARE(closer.seen.size(), 1);
        QVERIFY2(closer.seen[0].startsWith(box), qPrintable(closer.seen[0]));
        QTest::qWait(50);  // whatever Qt queued when the box closed has been delivered
    }
    QCOMPARE(j.state.regards, 2);
    QCOMPARE(j.view.Image4.Picture, std::string("vide"));  // the cover the pointer rests on
    if (box.startsWith(QLatin1String("Bravo"))) return;

    QLineEdit* answer = s.child<QLineEdit>("Edit1");
    answer->setFocus();
    answer->selectAll();
    QTest::keyClick(answer, Qt::Key_Backspace);
    s.typeAnswer(QString::number(j.state.somme));
    QTest::keyClick(answer, Qt::Key_Return);
    QCOMPARE(j.state.repondu, 1);
    QCOMPARE(j.state.points, 1);
}

// The hundredth tick of the play clock ends the period, shows "Bravo !" and saves the dated line.
// Behind the box the window already shows the full bar with the final score and the answer box
// disabled, not the drawing of the 99th second.
void ProgramTest::hundredTicksEndThePeriodAndSaveTheDatedLine() {
    Started s;
    s.playing();
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    // no tick of the counter's timer redraws the window while the box is open
    setInterval(s.jeu().view.Timer1, 24 * 3600 * 1000);
    s.form().render(s.jeu().view);
    BoxCloser closer;
    QString behind;
    closer.onBox = [&](QMessageBox*) {
        auto* gauge = s.child<GaugeView>("gauge");
        behind = QStringLiteral("t=%1 score=%2 Edit1 %3 BitBtn5 %4")
                     .arg(gauge->time().value_or(-1))
                     .arg(gauge->score().value_or(-1))
                     .arg(s.child("Edit1")->isEnabled())
                     .arg(s.child("BitBtn5")->isEnabled());
    };
    s.tick("Timer2", 99);
    QVERIFY(closer.seen.isEmpty());
    s.tick("Timer2");
    QCOMPARE(closer.seen, QStringList{QStringLiteral("Bravo !: C'est fini pour cette fois.")});
    QCOMPARE(behind, QStringLiteral("t=100 score=1 Edit1 0 BitBtn5 0"));
    QVERIFY(s.child("Fini")->isVisible());
    QVERIFY(!s.child<QTimer>("Timer2")->isActive());
    QCOMPARE(s.child<QLabel>("Label4")->text(),
             QStringLiteral("Pas assez de points.\nTu restes au niveau 1."));
    QCOMPARE(fileBytes(s.playerFile("Lou")), (QStringLiteral("*_*\r\n1\r\nTes résultats :\r\n") +
                                              today() + QStringLiteral(" -> Niveau 1 : 1 points.\r\n"))
                                                 .toUtf8());
}

// A save that fails while quitting must not lose the period: when not even a pending file can
// keep the result, the menu "Quitter" and a close request each show the error box and, after OK,
// the program goes on with nothing written; the next attempt saves. (Before any stop: once the
// loop is told to stop, no box can open.)
void ProgramTest::failedSaveOnQuittingKeepsTheProgramRunning() {
    Started s;
    s.playing();
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    // a folder where the player file was: the new file cannot take its place; and a file where
    // the pending results would go
    const QString path = s.playerFile("Lou");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    const QString pending = QFileInfo(path).dir().absoluteFilePath(QStringLiteral("../EnAttente"));
    {
        QFile blocker(pending);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    BoxCloser closer;
    s.menu("MenuItem4");
    QVERIFY(!s.jeu().stopRequested);
    QVERIFY(!s.form().close());
    QVERIFY(s.form().isVisible());
    QVERIFY(!s.jeu().stopRequested);
    QCOMPARE(closer.seen.size(), 2);
    for (const QString& seen : closer.seen)
        QVERIFY2(seen.startsWith(QStringLiteral("calquino: Access denied")), qPrintable(seen));
    QVERIFY(QFileInfo(path).isDir());

    QVERIFY(QDir().rmdir(path));
    QVERIFY(QFile::remove(pending));
    QVERIFY(s.form().close());
    QVERIFY(s.jeu().stopRequested);
    QCOMPARE(fileBytes(path), (QStringLiteral("*_*\r\n1\r\nTes résultats :\r\n") + today() +
                               QStringLiteral(" -> Niveau 1 : 1 points.\r\n"))
                                  .toUtf8());
}

// A listed entry, chosen, loads the file it names, whatever the bytes of its name.
void ProgramTest::listedNameThatIsNotUtf8LoadsItsFile() {
#ifdef Q_OS_WIN
    QSKIP("Windows keeps file names in UTF-16: every name it lists converts to UTF-8");
#endif
    Started s;
    const std::string name =
        "L\xE9"
        "a";
    std::ofstream(s.folder.filePath(QStringLiteral("Eleves/KEMU1/")).toStdString() + name,
                  std::ios::binary)
        << "*_*\r\n3\r\nTes r\xC3\xA9sultats :\r\nune ligne\r\n";
    s.registerPupil(QStringLiteral("Zoe"));  // the list is read again
    auto* chooser = s.child<QComboBox>("ComboBox1");
    const int index = chooser->findText(QString::fromStdString(name));
    QVERIFY(index >= 0);
    chooser->showPopup();
    QAbstractItemView* list = chooser->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(index, 0)).center());
    QCOMPARE(s.jeu().state.joueur, name);
    QCOMPARE(s.jeu().state.niveau, 3);
    QCOMPARE(s.jeu().view.Memo1.Lines, (std::vector<std::string>{"Tes r\xC3\xA9sultats :", "une ligne"}));
}

// The history saved at the end of a period is the file's lines byte for byte, whatever Qt shows
// for them, plus what the pupil added, without the characters that would cut it when read back.
void ProgramTest::savedHistoryKeepsWhatThePupilDidNotTouch() {
    Started s;
    const QByteArray history(
        "Tes r\xC3\xA9sultats\xC2\xA0:\r\n"  // no-break space
        "a\xE2\x80\xA8"
        "b\r\n"  // line separator
        "c\xE2\x80\xA9"
        "d\r\n"  // paragraph separator
        "L\xE9"
        "a\r\n");  // not UTF-8
    QFile file(s.playerFile("Lou"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("*_*\r\n1\r\n" + history);
    file.close();
    QLineEdit* chooser = s.child<QComboBox>("ComboBox1")->lineEdit();
    chooser->clear();
    QTest::keyClicks(chooser, QStringLiteral("Lou"));
    QCOMPARE(s.jeu().view.Memo1.Lines.size(), 4u);

    // the pupil pastes a line holding a Ctrl-Z at the end of the history box
    auto* memo = s.child<QPlainTextEdit>("Memo1");
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("\ncoll\u00e9\x1A ici"));
    s.click("BitBtn1");
    s.key(Qt::Key_Return);
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    s.menu("MenuItem4");
    const QByteArray result = (today() + QStringLiteral(" -> Niveau 1 : 1 points.")).toUtf8();
    QCOMPARE(fileBytes(s.playerFile("Lou")),
             "*_*\r\n1\r\n" + history + "coll\xC3\xA9 ici\r\n" + result + "\r\n");
    QCOMPARE(s.jeu().view.Memo1.Lines.back(), result.toStdString());
}

// Menu "Quitter" saves the running period once; "Quitter" on the end screen never saves; a close
// request from the system saves as the menu does, once.
void ProgramTest::quittingPathsSaveOrNot() {
    const QByteArray registered("*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n");
    const QByteArray oneLine =
        registered + (today() + QStringLiteral(" -> Niveau 1 : 1 points.\r\n")).toUtf8();
    {
        Started s;
        s.playing();
        s.typeAnswer(QString::number(s.jeu().state.somme));
        s.key(Qt::Key_Return);
        s.menu("MenuItem4");
        QVERIFY(s.jeu().stopRequested);
        QCOMPARE(fileBytes(s.playerFile("Lou")), oneLine);
    }
    {
        Started s;
        s.playing();
        s.typeAnswer(QString::number(s.jeu().state.somme));
        s.key(Qt::Key_Return);
        s.form().close();
        QVERIFY(s.jeu().stopRequested);
        QCOMPARE(fileBytes(s.playerFile("Lou")), oneLine);
        s.jeu().stopRequested = false;
        s.form().show();
        s.form().close();
        QCOMPARE(fileBytes(s.playerFile("Lou")), oneLine);  // a second close saves nothing more
    }
    {
        Started s;
        s.playing();
        s.typeAnswer(QString::number(s.jeu().state.somme));
        s.key(Qt::Key_Return);
        BoxCloser closer;
        s.tick("Timer2", 100);
        const QByteArray afterEnd = fileBytes(s.playerFile("Lou"));
        QCOMPARE(afterEnd, oneLine);
        s.click("BitBtn4");
        QVERIFY(s.jeu().stopRequested);
        QCOMPARE(fileBytes(s.playerFile("Lou")), afterEnd);
    }
    {
        Started s;
        s.menu("MenuItem4");  // nobody chosen yet: nothing to save
        QVERIFY(s.jeu().stopRequested);
        QVERIFY(QDir(s.folder.filePath(QStringLiteral("Eleves/KEMU1"))).isEmpty());
    }
}

// Cancel in the error box ends the process at once with exit code 0 and saves nothing, even with
// points in a running period. Run in a child process, since it must end the process.
void ProgramTest::cancelInTheErrorBoxEndsTheProgramAtOnce() {
    QTemporaryDir folder;
    QProcess child;
    QVERIFY(runChild(child, folder.path(), "CALQUINO_TEST_CANCEL"));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QByteArray out = child.readAllStandardOutput();
    QVERIFY2(out.contains("box shown"), out.constData());
    QVERIFY2(!out.contains("went on"), out.constData());
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("Eleves/KEMU1/Lou"))),
             QByteArray("*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n"));
}

// "Plein écran" covers the screen; "Normal" gives the remembered place, not the centred one.
void ProgramTest::fullScreenThenNormal() {
    Started s;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    s.menu("MenuItem8");
    QCOMPARE(s.form().geometry(), QRect(QPoint(0, 0), screen));
    s.menu("MenuItem9");
    QCOMPARE(s.form().geometry(), QRect(110, 25, 851, 674));
    QCOMPARE(s.child("GroupBox1")->geometry().topLeft(), QPoint(19, 1));
}

// Started where no display can be opened, the program says so in one line on standard error and
// ends with code 1, instead of aborting; Qt's own options on its command line are not read, so
// "-platform offscreen" does not give it a screen either.
void ProgramTest::withoutADisplayItSaysSoInOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("Qt's -platform option")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
}

void ProgramTest::withoutADisplayItSaysSoInOneLine() {
#ifdef Q_OS_WIN
    QSKIP("Windows always has a display");
#endif
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CALQUINO_BINARY), arguments);
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program was still running without a display");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(err,
             QStringLiteral("calquino : aucun affichage graphique n'est disponible, le programme ne peut "
                            "pas démarrer.\n"));
}

// The child of cancelInTheErrorBoxEndsTheProgramAtOnce: a period with a point, then "3." and Cancel.
static int cancelChild() {
    Started s(true);
    s.playing();
    s.typeAnswer(QString::number(s.jeu().state.somme));
    s.key(Qt::Key_Return);
    s.tick("Timer3", 7);
    BoxCloser closer(QMessageBox::Cancel);
    QTimer::singleShot(0, [] {
        std::fputs("box shown\n", stdout);
        std::fflush(stdout);
    });
    s.typeAnswer(QStringLiteral("3."));
    s.key(Qt::Key_Return);
    std::fputs("went on\n", stdout);
    s.menu("MenuItem4");
    return 0;
}

void ProgramTest::deferredStyleIconsAreTheStylesOwn() {
    // The overflow icons are fetched when first drawn and the boxes' button icons are read
    // without the image-format plugins: all draw the style's own pictures, and the other standard
    // icons come from the style as before.
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(proxy);
    const QStyle* base = proxy->baseStyle();
    for (auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_MessageBoxCritical}) {
        const QIcon deferred = proxy->standardIcon(which);
        const QIcon own = base->standardIcon(which);
        QVERIFY(!deferred.isNull());
        // (Qt registers its 128-pixel button pictures, 128 x 126, as 128 x 128; read here they
        // say their own size, and draw the same.)
        if (which != QStyle::SP_DialogOkButton && which != QStyle::SP_DialogCancelButton)
            QCOMPARE(deferred.availableSizes(), own.availableSizes());
        for (int size : {8, 16, 32, 128})
            QCOMPARE(deferred.pixmap(size).toImage(), own.pixmap(size).toImage());
    }
}

// The program shows only PNG pictures: opening its two kinds of message box (the information box
// with OK, the error box with OK and "Annuler") and drawing their buttons' icons loads no
// image-format plugin. Run in a child process, since the icons compared above load them.
void ProgramTest::boxesLoadNoImageFormatPlugin() {
    QTemporaryDir folder;
    QProcess child;
    QVERIFY(runChild(child, folder.path(), "CALQUINO_TEST_BOXES"));
    QCOMPARE(child.exitCode(), 0);
    // (on Windows the child's standard output ends its lines with CR LF)
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).remove(QLatin1Char('\r')),
             QStringLiteral("boxes shown: 2\nplugins:\n"));
}

// Right-click in the registration box: Qt's own menu speaks French, whatever the system's
// language (these tests run with LANG=C and LC_ALL=C).
void ProgramTest::registrationBoxContextMenuIsFrench() {
    Started s;
    auto* edit = s.child<QLineEdit>("Edit2");
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QCoreApplication::sendEvent(edit, &event);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    menu->close();
    QCOMPARE(texts, (QStringList{"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer",
                                 "Tout sélectionner"}));
}

// The child of boxesLoadNoImageFormatPlugin: the error box, then the information box; then the
// image-format plugins the process maps.
static int boxesChild() {
    {
        Started s(true);
        BoxCloser closer;
        s.playing();
        s.typeAnswer(QStringLiteral("3."));
        s.key(Qt::Key_Return);
        s.menu("MenuItem2");
        // On a desktop the boxes' buttons show the style's icons; the offscreen platform shows
        // buttons without icons, so they are drawn here.
        for (auto which : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton})
            QApplication::style()->standardIcon(which).pixmap(16);
        std::printf("boxes shown: %d\nplugins:", static_cast<int>(closer.seen.size()));
    }
    // (the Windows build links Qt and its plugins into the program: no plugin file is mapped)
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/imageformats/") != std::string::npos)
            std::printf(" %s", line.substr(line.rfind('/') + 1).c_str());
    std::printf("\n");
    return 0;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("calquino"));
    calquino::setUpToolkit();  // as the program does
    calquino::installQtFrench();
    if (qEnvironmentVariableIsSet("CALQUINO_TEST_CANCEL")) return cancelChild();
    if (qEnvironmentVariableIsSet("CALQUINO_TEST_BOXES")) return boxesChild();
    ProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_test.moc"
