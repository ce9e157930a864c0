// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window Form1: a frameless, always-on-top window with a menu, the play area placed in
// its inner area, the entry and end panels, and the three timers. It shows the view-state record
// of the rules (render) and hands back what the pupil typed (readUserEdits); it decides nothing
// about the game itself.
//
// Every control, menu item and timer is a child whose objectName is its control name (GroupBox1,
// Image3, commence, MenuItem8, Timer2, ...), so the program wires the event table with control().

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QFont>
#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "game/controls.h"
#include "game/view_state.h"

class QLabel;
class QPushButton;
class QTimer;

namespace calquino {

class AnswerEdit;
class AutoLabel;
class GaugeView;
class HistoryBox;
class Keypad;
class BevelPanel;
class PictureBox;
class PlayArea;
class PlayerChooser;
class RegistrationEdit;
class Shape;

inline constexpr QSize kPlayAreaSize{813, 646};
inline constexpr int kMenuBarHeight = 20;

// Where the play area lies in an inner area (below the menu bar) of the given size: a margin of
// at least 5 on each side, the free width split in two with the left share rounded up; the top
// one sixth of the free height over 650, rounded up, or 0 when the height is 651 or less.
QPoint playAreaPosition(QSize inner);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows the record: visibility and enabled state, texts, colours, Label4's left edge, the
    // chooser's list, the history lines, pictures, gauge, title, geometry and timers. Only what
    // differs from the widgets is changed, so a cursor or a running timer is left alone. A timer
    // is restarted when its start count changed since the last render. The keypad beside the
    // answer panel is shown while Qt lists a touch screen, except under the end and entry panels,
    // and takes keys when the answer box does.
    void render(const ViewState& v);

    // Copies what the pupil typed into the record: Edit1, Edit2, the chooser's text and the
    // history lines (an empty history box gives no line).
    void readUserEdits(ViewState& v) const;

    // The width Label4 takes for this text in its font: its widest line ("\r" separates lines).
    int label4Width(const std::string& caption) const;

    // The text field that shows that field of the record.
    QWidget* widgetOf(Edit ViewState::*field) const;

    // After a message box: the keyboard goes back to the answer box when it is open (shown on the
    // play screen and enabled), not to the button that opened the box, so that the digits the
    // pupil types next land in it.
    void keyboardBackToAnswer();

    // The control, menu item or timer of that name, of kind T. A name the window lacks is a fault
    // of the build: it stops the program with a message naming the control, in every build type.
    template <typename T>
    T* control(std::string_view name) {
        const QString qname = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        T* found = qname == objectName() ? qobject_cast<T*>(this) : findChild<T*>(qname);
        if (!found) missingControl(name);
        return found;
    }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildPlayArea();
    void buildEndPanel();
    void buildEntryPanel();
    void buildTimers();
    void buildTabOrder();
    // Finds the object of every entry of the control table; stops the program if one is missing.
    void findControls();
    void renderVisibility(const ViewState& v);
    void renderEnabled(const ViewState& v);
    void renderTexts(const ViewState& v);
    void renderLists(const ViewState& v);
    void renderPictures(const ViewState& v);
    void renderTimers(const ViewState& v);
    void renderGeometry(const ViewState& v);
    void renderKeypad(const ViewState& v);
    // The covers (Image3 and Image4) emit their pointerEntered and pointerLeft when the control
    // under the pointer, found at a pointer event, becomes or stops being one of them. A control
    // hidden or shown under a resting pointer changes nothing until the next pointer event.
    void notifyPointer(bool entered, PictureBox* cover);
    [[noreturn]] static void missingControl(std::string_view name);
    // Runs at every pointer event that reaches a control of this window, with the pointer's
    // place on the screen (followed by a PointerFollower).
    void followPointer(QPoint global);
    // A finger lifted from a touch screen: no control is under the pointer any more.
    void pointerGone();
    void pointerOn(PictureBox* cover);
    // A text field lays its text out, loading its font, as soon as it is given one: the text
    // fields take theirs when the window is first exposed, so that the window is on the screen
    // first.
    void fontWhenShown(QWidget* field, const QFont& font);
    std::vector<std::pair<QWidget*, QFont>> waitingFonts_;
    // The window's own surface: its exposures fit the labels that waited, and the first one sets
    // the program's icon once the first frame is drawn.
    QWindow* surface_ = nullptr;
    bool iconSet_ = false;

    QWidget* backdrop_ = nullptr;
    PlayArea* GroupBox1 = nullptr;
    Shape* Shape1 = nullptr;
    AutoLabel* Label1 = nullptr;
    AutoLabel* Label3 = nullptr;
    AutoLabel* Label2 = nullptr;
    PictureBox* Image1 = nullptr;
    PictureBox* Image2 = nullptr;
    PictureBox* Image3 = nullptr;
    PictureBox* Image4 = nullptr;
    AutoLabel* Label6 = nullptr;
    BevelPanel* Panel2 = nullptr;
    GaugeView* gauge = nullptr;
    BevelPanel* Panel1 = nullptr;
    AnswerEdit* Edit1 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* commence = nullptr;
    BevelPanel* Fini = nullptr;
    AutoLabel* Label4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    BevelPanel* Entree = nullptr;
    AutoLabel* Label5 = nullptr;
    PictureBox* Image5 = nullptr;
    PlayerChooser* ComboBox1 = nullptr;
    HistoryBox* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    RegistrationEdit* Edit2 = nullptr;
    QPushButton* Button5 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    Keypad* keypad_ = nullptr;  // the keypad for touch screens, beside the answer panel

    std::array<QObject*, kControls.size()> controls_{};  // by the control table's index
    std::array<unsigned, kControls.size()> timerStarts_{};
    QRect shownFrame_;  // the window geometry as last placed
    bool rendering_ = false;
    PictureBox* coverUnderPointer_ = nullptr;  // Image3, Image4 or none, at the last pointer event
};

}  // namespace calquino
