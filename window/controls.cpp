/*
 * Gives the window its small widgets, which draw or size themselves from the state they hold, and
 * turns key events into digits. Setters return early when the value is unchanged; otherwise they
 * store it and ask for a repaint or, for a label, measure the text at once. The paint handlers
 * then work from the stored fields. A key press in the answer box is first looked up by its place
 * on the keyboard, then offered to keyHook, which can discard it, and only then reaches QLineEdit.
 */
#include "window/controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include "window/pictures.h"

namespace calquino {

namespace {

const QColor kHighlight(255, 255, 255);
const QColor kLight(227, 227, 227);
const QColor kShadow(160, 160, 160);
const QColor kDarkShadow(105, 105, 105);

// One-pixel lines along the edges of r: top and left in one colour, bottom and right in another.
void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // Drawn after the top and left lines, so the top-right and bottom-left corner pixels, which
    // both pairs cover, end in bottomRight's colour.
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
    const QRect box = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, text);
    return QSize(std::max(1, box.width()), box.height());
}

AutoLabel::AutoLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
}

void AutoLabel::setCaption(const QString& text) {
    // fitted_ is false until the first fit, so a first caption equal to the label's initial empty
    // text is still measured.
    if (text == this->text() && fitted_) return;
    setText(text);
    fitText();
}

void AutoLabel::fitText() {
    const QSize size = textBox(font(), text());
    if (size != this->size()) resize(size);
    fitted_ = true;
}

void AutoLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // QLabel has handled the change by now, so font() is the new font. Before the first fit there
    // is nothing to redo: that fit measures with the font then set.
    if (event->type() == QEvent::FontChange && fitted_) fitText();
}

PlayArea::PlayArea(QWidget* parent) : QGroupBox(parent) {
    setFlat(true);
}

void PlayArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 64, 0));
    // an etched line around the area, its top at the middle of an (empty) title line
    const QRect line = rect().adjusted(0, 7, 0, 0);
    // Two edges one pixel apart with their colours swapped make a groove: the outer one looks
    // sunken, the inner one raised.
    drawEdge(p, line, kShadow, kHighlight);
    drawEdge(p, line.adjusted(1, 1, -1, -1), kHighlight, kShadow);
}

BevelPanel::BevelPanel(QColor face, Border border, bool raisedBevel, QWidget* parent)
    : QWidget(parent), face_(face), border_(border), raisedBevel_(raisedBevel) {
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
    QRect r = rect();
    if (border_ == Border::Sunken2) {
        drawEdge(p, r, kShadow, kHighlight);
        drawEdge(p, r.adjusted(1, 1, -1, -1), kDarkShadow, kLight);
        r.adjust(2, 2, -2, -2);
    }
    // r is the whole panel without a border, or the area inside its two lines, so the bevel never
    // paints over the border.
    if (raisedBevel_) drawEdge(p, r, kHighlight, kShadow);
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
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
    // The outline is a full fill that the second fill covers except for a frame penWidth_ wide:
    // with a width of 2, a 20 x 10 shape keeps a 16 x 6 interior.
    p.fillRect(rect(), outline_);
    p.fillRect(rect().adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_), fill_);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPictureName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    // Only drops the old picture. Clearing decoded_ leaves the loading to the next paint, so
    // several names set before it cost one decoding.
    picture_ = QPixmap();
    decoded_ = false;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    // Decoded when first painted, and again for a window moved to a screen of another pixel
    // ratio, which takes the picture drawn for it.
    if (!decoded_ ||
        (!name_.isEmpty() && picture_.devicePixelRatio() != pictureRatio(devicePixelRatioF()))) {
        // An empty name gets here once and is then left alone whatever the pixel ratio, since the
        // ratio test applies to named pictures only.
        picture_ = calquino::picture(name_, devicePixelRatioF());
        decoded_ = true;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

char32_t digitOfKey(quint32 nativeScanCode, KeyCodes codes) {
    // Qt reports 0 when the platform gives no scan code, so 0 must not be looked up as a key.
    if (nativeScanCode == 0) return 0;
    for (const DigitKey& key : kDigitKeys)
        if ((codes == KeyCodes::Windows ? key.windows : key.x11) == nativeScanCode)
            return static_cast<char32_t>(key.digit);
    return 0;
}

char32_t digitOfKey(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    // A scan code settles the answer, even when it is not in the table: the arrows and the
    // navigation block then give 0 and never reach the switch below.
    if (event.nativeScanCode() != 0) return digitOfKey(event.nativeScanCode());
    // Without a scan code, this flag alone tells End on the number pad, which is 1, from End in
    // the navigation block.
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

AnswerEdit::AnswerEdit(QWidget* parent) : QLineEdit(parent) {}

void AnswerEdit::keyPressEvent(QKeyEvent* event) {
    // Kept apart from key, which the hook may overwrite: digit still decides below which event the
    // line edit receives.
    const char32_t digit = digitOfKey(*event);
    char32_t key = 0;
    if (digit != 0)
        key = digit;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (event->key() == Qt::Key_Backspace)
        key = 8;
    else if (event->key() == Qt::Key_Delete)
        key = 0;  // an editing key, not a typed character, although X11 gives it the text DEL
    else if (!event->text().isEmpty())
        key = event->text().toUcs4().value(0);
    if (key != 0 && keyHook) {
        // Only a result of 0 has an effect here. Any other value the hook writes leaves the typed
        // text as it was, because the code below uses digit or the original event.
        keyHook(key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (digit != 0) {
        // the digit marked on the key, not what the layout types (nor End or Left for the
        // number pad without Num Lock)
        const QString text(QChar(static_cast<char16_t>(digit)));
        // Qt numbers its digit keys in order, so U'7' - U'0' = 7 gives Qt::Key_7. The modifiers
        // are left out so that a held Shift or the keypad flag does not affect the typing.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_0 + static_cast<int>(digit - U'0'), Qt::NoModifier, text,
                        event->isAutoRepeat());
        QLineEdit::keyPressEvent(&typed);
        // The line edit saw only the substitute event, so its verdict is copied back: Qt offers a
        // key event left ignored to the parent widget.
        event->setAccepted(typed.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

RegistrationEdit::RegistrationEdit(QWidget* parent) : QLineEdit(parent) {}

void RegistrationEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class goes first, so its word selection is already made when the slots of
    // doubleClicked run.
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

}  // namespace calquino
