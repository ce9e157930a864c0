// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include "game/view_state.h"
#include "window/pictures.h"

namespace calquino {

namespace {

// Helper drawing and text functions, followed by the controls that the window fills and reads
// back. Setters compare the new value with what is held and do nothing when they agree, so the
// window can hand over its whole record again and again at little cost. Key presses are turned
// into digits by the place of the key before the answer box shows them to its hook and then to Qt.
// The chooser and the history box keep the given bytes beside the text on show, and compare the
// two when read to decide which to hand back.
const QColor kHighlight(255, 255, 255);
const QColor kLight(227, 227, 227);
const QColor kShadow(160, 160, 160);
const QColor kDarkShadow(105, 105, 105);

// One-pixel lines along the edges of r: top and left in one colour, bottom and right in another.
void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // The bottom and right lines are drawn last, so the top-right and bottom-left corner pixels
    // take their colour. QRect's right() and bottom() are the last pixels inside, so nothing is
    // drawn outside r.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

QString fromCaption(const std::string& caption) {
    QString text = QString::fromStdString(caption);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QSize textBox(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    if (text.isEmpty()) return QSize(1, metrics.height());
    // Without a word-wrap flag the empty rectangle sets no limit: lines break at "\n" alone, and
    // the box grows to the widest of them.
    const QRect box = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, text);
    return QSize(std::max(1, box.width()), box.height());
}

AutoLabel::AutoLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    // Its size comes from its text alone: showing it must not give it its size hint first, as Qt
    // does for a child never resized, which would measure the text before the window is shown.
    setAttribute(Qt::WA_Resized);
}

void AutoLabel::setCaption(const QString& text) {
    // Equal text is not enough to return: a new label already holds the empty text but was never
    // measured, so its first caption must go through even when empty.
    if (text == this->text() && (fitted_ || waiting_)) return;
    setText(text);
    fitWhenShown();
}

void AutoLabel::fitText() {
    const QSize size = textBox(font(), text());
    if (size != this->size()) resize(size);
    fitted_ = true;
    waiting_ = false;
}

void AutoLabel::fitWaiting() {
    // Does nothing unless a measurement is pending, so it can be called at each exposure of the
    // window.
    if (waiting_) fitText();
}

void AutoLabel::fitWhenShown() {
    // The window handle is null until Qt has created the native window; that case waits, like a
    // window that exists but is not exposed.
    const QWindow* shown = window()->windowHandle();
    if (shown && shown->isExposed()) {
        fitText();
    } else {
        fitted_ = false;
        waiting_ = true;
    }
}

void AutoLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Before the first caption both flags are false, so a font given while the window is being
    // built measures nothing.
    if (event->type() == QEvent::FontChange && (fitted_ || waiting_)) fitWhenShown();
}

PlayArea::PlayArea(QWidget* parent) : QGroupBox(parent) {
    setFlat(true);
}

void PlayArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 64, 0));
    // an etched line around the area, its top at the middle of an (empty) title line
    const QRect line = rect().adjusted(0, 7, 0, 0);
    // Two rings with their colours swapped make the groove. In an area of 100 by 50, the outer
    // ring covers x 0 to 99 and y 7 to 49, the inner one x 1 to 98 and y 8 to 48, which leaves the
    // children the space from 2 pixels in.
    drawEdge(p, line, kShadow, kHighlight);
    drawEdge(p, line.adjusted(1, 1, -1, -1), kHighlight, kShadow);
}

BevelPanel::BevelPanel(QColor face, Border border, bool raisedBevel, QWidget* parent)
    : QWidget(parent), face_(face), border_(border), raisedBevel_(raisedBevel) {
    // Qt then no longer clears the background before painting, so paintEvent must cover the whole
    // rectangle itself; its first fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), face_);
    // r shrinks past the border, so the bevel always lies just inside it: in a panel 100 wide the
    // border takes columns 0, 1, 98 and 99 and the bevel columns 2 and 97. Without a border the
    // bevel runs along the panel's own edge.
    QRect r = rect();
    if (border_ == Border::Sunken2) {
        drawEdge(p, r, kShadow, kHighlight);
        drawEdge(p, r.adjusted(1, 1, -1, -1), kDarkShadow, kLight);
        r.adjust(2, 2, -2, -2);
    }
    if (raisedBevel_) drawEdge(p, r, kHighlight, kShadow);
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        // A null rectangle means that no caption area was set.
        const QRect area = captionArea_.isNull() ? rect() : captionArea_;
        p.drawText(area, Qt::AlignCenter, caption_);
    }
}

Shape::Shape(QColor fill, QColor outline, int penWidth, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline), penWidth_(penWidth) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), outline_);
    // The outline is what remains of the first fill: with a pen of 3 and a width of 100, this fill
    // covers columns 3 to 96.
    p.fillRect(rect().adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_), fill_);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPictureName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    picture_ = QPixmap();
    decoded_ = false;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    // Decoded when first painted, and again for a window moved to a screen of another pixel
    // ratio, which takes the picture drawn for it.
    if (!decoded_ ||
        (!name_.isEmpty() && picture_.devicePixelRatio() != pictureRatio(devicePixelRatioF()))) {
        picture_ = calquino::picture(name_, devicePixelRatioF());
        decoded_ = true;
    }
    QPainter p(this);
    // Qt divides the pixmap's size by its device pixel ratio, so 200 pixels at a ratio of 2 cover
    // 100 units of the control.
    p.drawPixmap(0, 0, picture_);
}

char32_t digitOfKey(quint32 nativeScanCode, KeyCodes codes) {
    // Zero means that the event carries no scan code.
    if (nativeScanCode == 0) return 0;
    // The two code sets overlap, so the right column must be chosen: code 10 is the key 1 under
    // X11 but the key 9 under Windows (0x0A).
    for (const DigitKey& key : kDigitKeys)
        if ((codes == KeyCodes::Windows ? key.windows : key.x11) == nativeScanCode)
            return static_cast<char32_t>(key.digit);
    return 0;
}

char32_t digitOfKey(quint32 nativeScanCode, quint32 nativeVirtualKey, KeyCodes codes) {
    if (char32_t digit = digitOfKey(nativeScanCode, codes)) return digit;
    // These virtual keys have the same values as the characters 0 to 9, so 0x32 is already U'2'
    // and needs no table.
    if (codes == KeyCodes::Windows && nativeVirtualKey >= 0x30 && nativeVirtualKey <= 0x39)
        return static_cast<char32_t>(nativeVirtualKey);
    return 0;
}

char32_t digitOfKey(const QKeyEvent& event) {
    // Shift is left out on purpose of this test: a shifted top-row key still counts as its digit.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    if (char32_t digit = digitOfKey(event.nativeScanCode(), event.nativeVirtualKey(), kNativeKeyCodes))
        return digit;
    // A scan code that the table lacks settles the matter: the key is no digit key. The names
    // below serve events without any scan code.
    if (event.nativeScanCode() != 0) return 0;
    // Without this test the ordinary arrows and navigation keys would type digits, Left giving 4
    // for example.
    if (!(event.modifiers() & Qt::KeypadModifier)) return 0;
    switch (event.key()) {
    case Qt::Key_Insert: return U'0';
    case Qt::Key_End: return U'1';
    case Qt::Key_Down: return U'2';
    case Qt::Key_PageDown: return U'3';
    case Qt::Key_Left: return U'4';
    case Qt::Key_Clear: return U'5';
    case Qt::Key_Right: return U'6';
    case Qt::Key_Home: return U'7';
    case Qt::Key_Up: return U'8';
    case Qt::Key_PageUp: return U'9';
    default: return 0;
    }
}

AnswerEdit::AnswerEdit(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void AnswerEdit::inputMethodEvent(QInputMethodEvent* event) {
    // The base handler is not called, so neither preedit nor committed text reaches the field.
    event->ignore();
}

QVariant AnswerEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

void AnswerEdit::keyPressEvent(QKeyEvent* event) {
    const char32_t digit = digitOfKey(*event);
    char32_t key = 0;
    // The place of the key is judged first, so a digit key never reaches the hook as the character
    // its layout prints. A key that stays 0 here, such as an arrow, skips the hook.
    if (digit != 0)
        key = digit;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = kReturnKey;
    else if (event->key() == Qt::Key_Backspace)
        key = kBackspaceKey;
    else if (event->key() == Qt::Key_Delete)
        key = 0;  // an editing key, not a typed character, although X11 gives it the text DEL
    else if (!event->text().isEmpty())
        key = event->text().toUcs4().value(0);
    if (key != 0 && keyHook) {
        keyHook(key);
        // Zero is the one answer that counts: another value written by the hook does not change
        // what is typed below. Accepting the event keeps Qt from offering it to the parent widget.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (digit != 0) {
        // the digit marked on the key, not what the layout types (nor End or Left for the
        // number pad without Num Lock)
        const QString text(QChar(static_cast<char16_t>(digit)));
        // A made-up key press replaces the real one, which would insert the layout's character or
        // move the cursor. The French é key, for instance, becomes Key_2 with the text "2" and no
        // modifiers.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_0 + static_cast<int>(digit - U'0'), Qt::NoModifier,
                        text, event->isAutoRepeat());
        QLineEdit::keyPressEvent(&typed);
        // The real event takes over the verdict, since Qt looks at that one to decide whether the
        // parent gets the key.
        event->setAccepted(typed.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

RegistrationEdit::RegistrationEdit(QWidget* parent) : QLineEdit(parent) {}

void RegistrationEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

PlayerChooser::PlayerChooser(QWidget* parent) : QComboBox(parent) {
    // Must come first: Qt creates the text field here, and lineEdit() below would be null without
    // it.
    setEditable(true);
    // the entries stay the ones given, at the indexes activated reports
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The index tells apart two entries whose bytes differ but which look the same once decoded.
    // The test against the shown text guards against taking bytes that the field does not show.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < items_.size() &&
            currentText() == itemText(index))
            text_ = items_[static_cast<std::size_t>(index)];
    });
    // Clicks on the text go to the inner field, not to the chooser, so they have to be watched
    // there.
    lineEdit()->installEventFilter(this);
}

void PlayerChooser::setItems(const std::vector<std::string>& items) {
    if (items == items_) return;
    const QSignalBlocker blocker(this);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) texts << QString::fromStdString(item);
    // Emptying and refilling a Qt combo box also changes the text in its field, while text_ stays
    // as it was; setText puts the wanted text back.
    clear();
    addItems(texts);
    items_ = items;
}

void PlayerChooser::setText(const std::string& text) {
    const QSignalBlocker blocker(this);
    const QString shown = QString::fromStdString(text);
    if (currentText() != shown) setEditText(shown);
    // Stored even when the field was left alone, because different bytes can show as the same
    // text.
    text_ = text;
}

const std::string& PlayerChooser::readText() {
    const QString shown = currentText();
    // The comparison is made on decoded text. If text_ holds the lone byte 0xE9, the field shows
    // U+FFFD and so does its decoded form, so the byte is handed back intact; once the pupil types
    // "Léa", text_ becomes its UTF-8 bytes.
    if (shown != QString::fromStdString(text_)) text_ = shown.toStdString();
    return text_;
}

bool PlayerChooser::event(QEvent* event) {
    selectPromptAfter(event);  // the chooser hands its focus events to its text field
    return QComboBox::event(event);
}

bool PlayerChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) selectPromptAfter(event);
    return QComboBox::eventFilter(watched, event);
}

void PlayerChooser::selectPromptAfter(const QEvent* event) {
    // Later, once a click has placed the cursor.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) &&
        !prompt_.isEmpty() && currentText() == prompt_) {
        // The text is checked again when the timer fires, as it may have changed by then. With the
        // field as context object, Qt drops the call if the field is destroyed first.
        QTimer::singleShot(0, lineEdit(), [edit = lineEdit(), prompt = prompt_] {
            if (edit->text() == prompt) edit->selectAll();
        });
    }
}

HistoryBox::HistoryBox(QWidget* parent) : QPlainTextEdit(parent) {}

void HistoryBox::setLines(const std::vector<std::string>& lines) {
    if (lines == lines_) return;
    const QSignalBlocker blocker(this);
    QTextDocument* doc = document();
    // Turning undo off also discards the old history, so the pupil cannot undo back into the
    // previous lines.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    blocks_.clear();
    QTextCursor cursor(doc);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty document already has one block, which takes the first line.
        if (i > 0) cursor.insertBlock();
        QTextBlock block = cursor.block();
        cursor.insertText(QString::fromStdString(lines[i]));
        const int parts = cursor.blockNumber() - block.blockNumber() + 1;
        for (int part = 0; part < parts; ++part, block = block.next()) {
            block.setUserState(static_cast<int>(blocks_.size()));
            // The text is read back from the document rather than from the source, because later
            // comparisons must see what Qt made of it.
            blocks_.push_back({block.text(), i, part, parts});
        }
    }
    doc->setUndoRedoEnabled(true);
    // From here the modified flag means a change since these lines were given, which is what
    // edited() and readLines() test.
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
    lines_ = lines;
}

const std::vector<std::string>& HistoryBox::readLines() {
    QTextDocument* doc = document();
    if (!doc->isModified()) return lines_;
    std::vector<std::string> lines;
    std::vector<ShownBlock> blocks;
    std::vector<bool> used(blocks_.size(), false);
    // Whether the blocks from `first` on show every part of the line whose first block is
    // blocks_[tag], unchanged: the number of blocks, or 0.
    const auto shows = [&](const QTextBlock& first, std::size_t tag) {
        // A mark alone proves nothing, since a block keeps it while its text is edited; hence the
        // text comparison below. The parts of a line lie next to each other in blocks_, so tag
        // plus part stays in range.
        if (tag >= blocks_.size() || blocks_[tag].part != 0) return 0;
        const int parts = blocks_[tag].parts;
        QTextBlock block = first;
        for (int part = 0; part < parts; ++part, block = block.next()) {
            const std::size_t k = tag + static_cast<std::size_t>(part);
            if (!block.isValid() || used[k] || block.text() != blocks_[k].text) return 0;
        }
        return parts;
    };
    // The line the blocks from `first` on still show: the one the block was marked with, else
    // the first unused one with the same text after the last line found, else before it.
    std::size_t after = 0;
    const auto untouched = [&](const QTextBlock& first, std::size_t& tag) {
        // Qt gives -1 as the state of a block that was never marked.
        if (first.userState() >= 0) {
            tag = static_cast<std::size_t>(first.userState());
            if (const int parts = shows(first, tag)) return parts;
        }
        // Searching onward from the last match keeps lines that look alike in order. With x, y, x
        // shown and after at 1, an unmarked x matches entry 2 before entry 0 is tried.
        for (std::size_t pass = 0; pass < 2; ++pass)
            for (std::size_t k = pass == 0 ? after : 0; k < (pass == 0 ? blocks_.size() : after); ++k)
                if (blocks_[k].part == 0 && blocks_[k].text == first.text())
                    if (const int parts = shows(first, k)) {
                        tag = k;
                        return parts;
                    }
        return 0;
    };
    // An empty document still has one block, which would otherwise come back as an empty line.
    if (!doc->isEmpty()) {
        // The loop header does not advance: a match moves on by all its parts, an edited block by
        // one.
        for (QTextBlock block = doc->begin(); block.isValid();) {
            const std::size_t line = lines.size();
            std::size_t tag = 0;
            if (const int parts = untouched(block, tag)) {
                lines.push_back(lines_[blocks_[tag].line]);
                after = tag + static_cast<std::size_t>(parts);
                for (int part = 0; part < parts; ++part, block = block.next()) {
                    used[tag + static_cast<std::size_t>(part)] = true;
                    // Marks now number the new list, while blocks further down still carry old
                    // ones. This works because the search reads the mark of a block before it is
                    // renumbered and never looks back.
                    block.setUserState(static_cast<int>(blocks.size()));
                    blocks.push_back({block.text(), line, part, parts});
                }
            } else {
                // If one block of a two-block line was edited, the line no longer matches as a
                // whole, so its blocks are taken one at a time.
                lines.push_back(block.text().toStdString());
                block.setUserState(static_cast<int>(blocks.size()));
                blocks.push_back({block.text(), line, 0, 1});
                block = block.next();
            }
        }
    }
    // Replaced only after the walk, because the matching reads the old lines and blocks until its
    // end.
    lines_ = std::move(lines);
    blocks_ = std::move(blocks);
    doc->setModified(false);
    return lines_;
}

}  // namespace calquino
