// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of control the window is made of, where Qt has no ready one with the same look:
// the play area's frame, the panels with their bevels, the card table, the picture controls, the
// labels that size themselves to their text, the two edits with their hooks, and the chooser and
// the history box that hand back the bytes they were given.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace calquino {

// A caption of the rules (a carriage return starts a new line) as Qt text, and back.
QString fromCaption(const std::string& caption);

// The size a label takes for its text: the widest line and the height of all lines. An empty
// text keeps a width of 1 and the height of one line.
QSize textBox(const QFont& font, const QString& text);

// A label that sizes itself to its text, keeping its top-left corner. The text is measured when
// it or the font changes, not at every caption set with the same text. While its window is not on
// the screen (before it first shows, or minimised) the measuring waits for fitWaiting(), which the
// window calls when it is exposed, before it paints: measuring loads the label's font, which would
// otherwise hold the window back at start-up.
class AutoLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoLabel(QWidget* parent = nullptr);
    void setCaption(const QString& text);
    void fitText();
    void fitWaiting();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitWhenShown();

    bool fitted_ = false;
    bool waiting_ = false;
};

// The play area: a dark green group frame without title, an etched line around it. Its inner
// area, in which its children are placed, lies 2 pixels inside the left, right and bottom edges
// and 16 pixels below the top edge.
class PlayArea : public QGroupBox {
    Q_OBJECT
public:
    static constexpr QPoint kInner{2, 16};
    explicit PlayArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A panel: a face colour, an optional 2-pixel sunken border (its inner area then starts 2 pixels
// in), an optional 1-pixel raised bevel inside, and a caption written in the middle of
// captionArea (the whole panel unless set).
class BevelPanel : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, Sunken2 };
    BevelPanel(QColor face, Border border, bool raisedBevel, QWidget* parent = nullptr);

    QPoint inner() const { return border_ == Border::Sunken2 ? QPoint(2, 2) : QPoint(0, 0); }
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionArea(const QRect& area) { captionArea_ = area; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_;
    Border border_;
    bool raisedBevel_;
    QString caption_;
    QRect captionArea_;
};

// The white card table: filled white with a 3-pixel outline inside its box.
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(QColor fill, QColor outline, int penWidth, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_, outline_;
    int penWidth_;
};

// A picture control: draws its picture at its top-left corner, at natural size, and nothing
// else; where the picture is transparent or the box larger, what lies below shows. On a screen
// whose device pixel ratio is above 1 it shows the picture drawn at twice the size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Takes the catalogue picture of that name, unless it is already the one on show. The picture
    // is decoded when the control is next painted: a card chosen while the entry panel covers it
    // costs nothing until it is seen.
    void setPictureName(const QString& name);
    QString pictureName() const { return name_; }

signals:
    // A cover's: the control under the pointer became, or stopped being, this one, as found at
    // a pointer event (a move, a button press or release) over the window (TForm1 finds it).
    void pointerEntered();
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QPixmap picture_;
    bool decoded_ = true;
};

// The keys that type a digit in the answer box by their place on the keyboard, whatever the
// layout prints or types: the ten keys of the top row, 1 to 0 from left to right (on a French
// keyboard they type & é " ' ( - è _ ç à without Shift), and the number pad's digit keys, which
// send End, Down, Page Down, Left, ... while Num Lock is off. Each key by the code the platform
// gives with the key event (QKeyEvent::nativeScanCode): the X keycode under X11 and Wayland
// (evdev), the scan code under Windows.
struct DigitKey {
    char digit;
    quint32 x11;
    quint32 windows;
};
inline constexpr std::array<DigitKey, 20> kDigitKeys{{
    {'1', 10, 0x02},
    {'2', 11, 0x03},
    {'3', 12, 0x04},
    {'4', 13, 0x05},
    {'5', 14, 0x06},
    {'6', 15, 0x07},
    {'7', 16, 0x08},
    {'8', 17, 0x09},
    {'9', 18, 0x0A},
    {'0', 19, 0x0B},
    // the number pad (on Windows without the extended-key bit, which the arrows and the
    // navigation block carry)
    {'7', 79, 0x47},
    {'8', 80, 0x48},
    {'9', 81, 0x49},
    {'4', 83, 0x4B},
    {'5', 84, 0x4C},
    {'6', 85, 0x4D},
    {'1', 87, 0x4F},
    {'2', 88, 0x50},
    {'3', 89, 0x51},
    {'0', 90, 0x52},
}};

enum class KeyCodes { X11, Windows };
#ifdef Q_OS_WIN
inline constexpr KeyCodes kNativeKeyCodes = KeyCodes::Windows;
#else
inline constexpr KeyCodes kNativeKeyCodes = KeyCodes::X11;
#endif

// The digit of the key with that native scan code, or 0 for any other key.
char32_t digitOfKey(quint32 nativeScanCode, KeyCodes codes = kNativeKeyCodes);

// The same, or on Windows the digit of a top-row key by its virtual key (VK_0 to VK_9, 0x30 to
// 0x39), which is the key's digit on every Latin layout also where the scan code is not the usual
// one (Wine on some X keyboards sends 0x60 to 0x63 for the French 2, 7, 9 and 0). Under X11 the
// second code is a key symbol, which says what the layout types, not where the key lies: unused.
char32_t digitOfKey(quint32 nativeScanCode, quint32 nativeVirtualKey, KeyCodes codes);

// The digit a key event types in the answer box by the key's place: the table above, or a number
// pad key that the platform marks as such (Qt::KeypadModifier) where it gives no scan code. 0
// when the key is none of them, or is pressed with Ctrl, Alt or Meta (a shortcut, not typing).
char32_t digitOfKey(const QKeyEvent& event);

// The answer box: every key event that carries a character goes first through keyHook, with
// Enter as kReturnKey and Backspace as kBackspaceKey; a hook that sets the key to 0 discards the
// event. A key of the top row or of the number pad is its digit (digitOfKey), and types that digit
// if the hook lets it through. Delete carries none: it always erases. The hook is a function rather
// than a signal because it must run at once and may change the key; the program sets it once.
//
// The box takes its keys as keys and nothing else: it has no input method, so a dead key, a
// compose sequence or an input method's preedit (IBus) never composes a character into it ("^"
// then 2 would give "²", which a child reads as 2). A dead key types nothing; the key after it
// is judged by its place as any other. Text an input method commits anyway is dropped.
class AnswerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AnswerEdit(QWidget* parent = nullptr);
    std::function<void(char32_t& key)> keyHook;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

// The registration box: a double click emits doubleClicked after the usual selection.
class RegistrationEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit RegistrationEdit(QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The player chooser: an editable list whose entries and text are given and handed back as bytes.
// Qt holds them as text, in which a name that is not UTF-8 would come back changed; the chooser
// hands back the bytes it was given while its text still shows them, and an entry chosen from the
// list is the name it lists, byte for byte (taken before the activated signal reaches anyone
// else). The pupil's typing never adds an entry.
class PlayerChooser : public QComboBox {
    Q_OBJECT
public:
    explicit PlayerChooser(QWidget* parent = nullptr);

    // Replaces the entries when they differ from the ones on show (a full list is not rebuilt at
    // every event). The chooser emits no signal meanwhile.
    void setItems(const std::vector<std::string>& items);
    // Shows that text, unless the field already shows it (its cursor is then left alone). The
    // chooser emits no signal meanwhile, and its field's textEdited is for the pupil's typing only.
    void setText(const std::string& text);
    // The text: the bytes last given or chosen from the list while the field still shows them,
    // else what the field shows, as UTF-8 (from then on, those are the bytes handed back).
    const std::string& readText();

    // A text selected whenever the chooser takes the keyboard or is clicked while it shows it, so
    // that a pupil who types a name replaces it instead of writing after it.
    void setPrompt(const QString& prompt) { prompt_ = prompt; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectPromptAfter(const QEvent* event);

    std::vector<std::string> items_;  // the entries as last given
    std::string text_;                // the text as last given, read or chosen
    QString prompt_;
};

// The history box: lines given and handed back byte for byte. Qt's text turns no-break spaces
// into blanks, line and paragraph separators into line breaks (a paragraph separator splits a line
// into two blocks) and bytes that are not UTF-8 into U+FFFD. A line whose blocks still show the
// text they were given comes back as the bytes it was given, wherever it moved (Enter at the
// start of a line moves its text into a block of its own): found by the mark its first block was
// given, else by its text. A line the pupil edited is its text as shown, no-break spaces included.
class HistoryBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HistoryBox(QWidget* parent = nullptr);

    // Shows the lines, one block each (or more for a line holding a paragraph separator), with no
    // undo history and the cursor at the start; unless they are the lines last given or read, in
    // which case nothing changes (the pupil's cursor stays where it is). The box emits no signal
    // meanwhile.
    void setLines(const std::vector<std::string>& lines);
    // Whether the pupil changed the box since its lines were last given or read.
    bool edited() const { return document()->isModified(); }
    // The lines: those last given or read, with the pupil's changes since then taken in. Each
    // block is a logical line however it wraps; an empty box gives no line.
    const std::vector<std::string>& readLines();

private:
    // One per block, numbered by the block's user state: the text the block showed, and which
    // part of which line of lines_ it is.
    struct ShownBlock {
        QString text;
        std::size_t line;
        int part;
        int parts;
    };
    std::vector<std::string> lines_;
    std::vector<ShownBlock> blocks_;
};

}  // namespace calquino
