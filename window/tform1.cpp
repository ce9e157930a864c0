// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/tform1.h"

#include <array>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWindow>

#include "window/answer_edit.h"
#include "window/auto_label.h"
#include "window/bevel_panel.h"
#include "window/caption.h"
#include "window/gauge.h"
#include "window/history_box.h"
#include "window/keypad.h"
#include "window/layout.h"
#include "window/picture_box.h"
#include "window/pictures.h"
#include "window/play_area.h"
#include "window/player_chooser.h"
#include "window/pointer_follower.h"
#include "window/registration_edit.h"
#include "window/shape.h"

namespace calquino {

namespace {

const QColor kLilac(249, 174, 255);

QFont fontOf(const QString& family, int pixelHeight, bool bold = false, bool italic = false) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont times(int pixelHeight, bool bold = false, bool italic = false) {
    return fontOf(QStringLiteral("Times New Roman"), pixelHeight, bold, italic);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Active, role) == colour &&
        palette.color(QPalette::Disabled, role) == colour)
        return;
    palette.setColor(role, colour);  // every group: a disabled box keeps its face
    widget->setPalette(palette);
}

void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    widget->setPalette(palette);
}

QColor toColor(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// The inner area of a parent: where a position of 0, 0 of its children lies.
QPoint innerOf(const QWidget* parent) {
    if (auto* area = qobject_cast<const PlayArea*>(parent)) return area->kInner;
    if (auto* panel = qobject_cast<const BevelPanel*>(parent)) return panel->inner();
    return {0, 0};
}

// Puts a control at its place in the layout table, found by its name; a label keeps the size of
// its text.
void place(QWidget* widget) {
    for (const Placement& p : kLayout) {
        if (QLatin1String(p.name.data(), static_cast<qsizetype>(p.name.size())) != widget->objectName())
            continue;
        const QPoint at = innerOf(widget->parentWidget()) + p.box.topLeft();
        if (p.box.size().isEmpty())
            widget->move(at);
        else
            widget->setGeometry(QRect(at, p.box.size()));
        return;
    }
    qFatal("calquino: the layout has no place for %s", qPrintable(widget->objectName()));
}

template <typename W>
W* make(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

AutoLabel* label(QWidget* parent, const char* name, const QFont& font, const QColor& colour,
                 const QString& description) {
    auto* l = make<AutoLabel>(parent, name);
    l->setFont(font);
    setTextColour(l, QPalette::WindowText, colour);
    place(l);
    l->setAccessibleDescription(description);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QFont& font) {
    auto* b = make<QPushButton>(parent, name);
    b->setText(text);
    b->setAccessibleName(text);
    b->setFont(font);
    setTextColour(b, QPalette::ButtonText, Qt::black);
    place(b);
    return b;
}

PictureBox* pictureBox(QWidget* parent, const char* name, const QString& role) {
    auto* p = make<PictureBox>(parent, name);
    place(p);
    p->setAccessibleName(role);
    return p;
}

// The chooser's drop-down entries are 49 pixels high.
class ChooserEntries : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 49);
    }
};

// The window's inner area below the menu bar: lilac, with the play area placed in it by the
// layout rule each time it changes size.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kLilac);
        setPalette(p);
    }
    QWidget* playArea = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (playArea) playArea->move(playAreaPosition(size()));
    }
};

QString cardDescription(const QString& name) {
    if (name == QLatin1String("0")) return QStringLiteral("carte sans point");
    if (name == QLatin1String("1")) return QStringLiteral("carte à 1 point");
    return QStringLiteral("carte à %1 points").arg(name);
}

QString coverDescription(const QString& name) {
    return name == QLatin1String(kCoverClosed) ? QStringLiteral("cache fermé")
                                               : QStringLiteral("cache levé");
}

QString gaugeDescription(std::optional<int> t, std::optional<int> score) {
    if (!t && !score) return QString();
    QString text;
    if (t) text = QStringLiteral("temps : %1 secondes sur 100").arg(*t);
    if (score) {
        if (!text.isEmpty()) text += QStringLiteral(" ; ");
        text += QStringLiteral("score : %1").arg(*score);
    }
    return text;
}

void setAccessibleText(QWidget* widget, const QString& text, const QString& role) {
    const QString name = text.isEmpty() ? role : QString(text).replace(QLatin1Char('\n'), ' ');
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

// Whether a Qt object is of the kind the render code casts it to for its record.
bool isOfKind(QObject* object, const ControlField& field) {
    return std::visit(
        [object](auto member) {
            using Record = std::remove_cvref_t<decltype(std::declval<ViewState&>().*member)>;
            if constexpr (std::is_same_v<Record, Window>)
                return qobject_cast<TForm1*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, Label>)
                return qobject_cast<AutoLabel*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, Edit>)
                return qobject_cast<QLineEdit*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, Panel>)
                return qobject_cast<BevelPanel*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, Image>)
                return qobject_cast<PictureBox*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, ComboBox>)
                return qobject_cast<PlayerChooser*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, Memo>)
                return qobject_cast<HistoryBox*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, Gauge>)
                return qobject_cast<GaugeView*>(object) != nullptr;
            else if constexpr (std::is_same_v<Record, Timer>)
                return qobject_cast<QTimer*>(object) != nullptr;
            else
                return object->isWidgetType();
        },
        field);
}

}  // namespace

QPoint playAreaPosition(QSize inner) {
    const int needWidth = 5 + kPlayAreaSize.width() + 5;
    const int left = inner.width() > needWidth ? 5 + (inner.width() - needWidth + 1) / 2 : 5;
    const int needHeight = kPlayAreaSize.height() + 4;
    const int top = inner.height() >= needHeight + 2 ? (inner.height() - needHeight + 5) / 6 : 0;
    return {left, top};
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form1"));
    setAccessibleName(QStringLiteral("Calquino"));
    buildMenu();
    auto* backdrop = new Backdrop(this);
    backdrop->setObjectName(QStringLiteral("backdrop"));
    backdrop_ = backdrop;
    setCentralWidget(backdrop);
    // the window takes any size the display modes give it, however small
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    buildPlayArea();
    backdrop->playArea = GroupBox1;
    buildTimers();
    buildTabOrder();
    findControls();
    new PointerFollower(
        *this, [this](QPoint global) { followPointer(global); }, [this] { pointerGone(); });
    render(ViewState{});
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (surface_ || !windowHandle()) return;
    surface_ = windowHandle();
    surface_->installEventFilter(this);
}

void TForm1::fontWhenShown(QWidget* field, const QFont& font) {
    if (surface_ && surface_->isExposed())
        field->setFont(font);
    else
        waitingFonts_.emplace_back(field, font);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == surface_ && event->type() == QEvent::Expose && surface_->isExposed()) {
        // Before this exposure is painted: the window is on the screen, and the fonts of its
        // text fields and labels are loaded only now.
        for (const auto& [field, font] : waitingFonts_) field->setFont(font);
        waitingFonts_.clear();
        for (AutoLabel* label : findChildren<AutoLabel*>()) label->fitWaiting();
        // The icon is decoded once the first frame is drawn, which nothing waits for.
        if (!iconSet_) {
            iconSet_ = true;
            QTimer::singleShot(0, this,
                               [] { QApplication::setWindowIcon(pictureIcon(QStringLiteral("icone"))); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::buildMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);
    bar->setFixedHeight(kMenuBarHeight);
    setMenuBar(bar);

    auto menu = [](QMenu* m, const char* name) {
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const QString& text) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        m->addAction(action);
        return action;
    };

    QMenu* fichier = menu(bar->addMenu(QStringLiteral("Fichier")), "MenuItem3");
    item(fichier, "MenuItem5", QStringLiteral("Niveau précédent"));
    item(fichier, "MenuItem6", QStringLiteral("Changer de joueur"));
    QMenu* affichage = menu(fichier->addMenu(QStringLiteral("Affichage")), "MenuItem7");
    item(affichage, "MenuItem9", QStringLiteral("Normal"));
    item(affichage, "MenuItem8", QStringLiteral("Plein écran"));
    item(fichier, "MenuItem4", QStringLiteral("Quitter"));
    QMenu* information = menu(bar->addMenu(QStringLiteral("Information")), "MenuItem1");
    QAction* about = item(information, "MenuItem2", QStringLiteral("A propos ..."));
    about->setIcon(pictureIcon(QStringLiteral("information")));
}

// Controls are created in the order of the control tree: within one parent a later control lies
// above the earlier ones, and every windowed control comes after the parent's labels, pictures
// and shape. The order is never changed afterwards.
void TForm1::buildPlayArea() {
    GroupBox1 = make<PlayArea>(backdrop_, "GroupBox1");
    GroupBox1->resize(kPlayAreaSize);
    GroupBox1->setAccessibleName(QStringLiteral("aire de jeu"));
    GroupBox1->move(playAreaPosition(backdrop_->size()));

    Shape1 = new Shape(Qt::white, QColor(0, 64, 0), 3, GroupBox1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    place(Shape1);
    Shape1->setAccessibleName(QStringLiteral("table des cartes"));

    Label1 = label(GroupBox1, "Label1", times(21), QColor(255, 255, 0), QStringLiteral("consigne"));
    Label1->setCaption(
        QStringLiteral("Trouve le résultat de la somme en évitant de regarder sous les deux cartes ."));
    setAccessibleText(Label1, Label1->text(), QString());
    Label3 = label(GroupBox1, "Label3", times(64), QColor(255, 0, 0), QStringLiteral("réponse fausse"));
    Label2 = label(GroupBox1, "Label2", times(64), QColor(0, 255, 0), QStringLiteral("le bon résultat"));

    Image1 = pictureBox(GroupBox1, "Image1", QStringLiteral("carte de gauche"));
    Image2 = pictureBox(GroupBox1, "Image2", QStringLiteral("carte de droite"));
    Image3 = pictureBox(GroupBox1, "Image3", QStringLiteral("cache de gauche"));
    Image4 = pictureBox(GroupBox1, "Image4", QStringLiteral("cache de droite"));

    Label6 = label(GroupBox1, "Label6", fontOf(QStringLiteral("Arial"), 48), Qt::black,
                   QStringLiteral("la somme à trouver"));

    Panel2 = new BevelPanel(QColor(0, 64, 0), BevelPanel::Border::None, false, GroupBox1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    place(Panel2);
    Panel2->setCaption(QStringLiteral("gauge"));
    Panel2->setAccessibleName(QStringLiteral("panneau de la jauge"));
    gauge = make<GaugeView>(Panel2, "gauge");
    place(gauge);
    gauge->setAccessibleName(QStringLiteral("jauge du temps et du score"));

    Panel1 = new BevelPanel(QColor(0, 64, 0), BevelPanel::Border::Sunken2, true, GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    place(Panel1);
    Panel1->setAccessibleName(QStringLiteral("panneau de la réponse"));
    Edit1 = make<AnswerEdit>(Panel1, "Edit1");
    place(Edit1);
    fontWhenShown(Edit1, times(53, true));
    Edit1->setMaxLength(static_cast<int>(kAnswerLength));
    Edit1->setAlignment(Qt::AlignCenter);
    setTextColour(Edit1, QPalette::Text, QColor(0, 0, 255));
    Edit1->setAccessibleName(QStringLiteral("case de la réponse"));
    BitBtn5 = button(Panel1, "BitBtn5", QStringLiteral("Vérifier"), times(24, true));

    commence = button(GroupBox1, "commence", QStringLiteral("Commencer"), times(32, true));
    commence->setDefault(true);

    // Under the end and entry panels, like the answer panel beside it; shown by render when the
    // computer has a touch screen.
    keypad_ = new Keypad(Edit1, GroupBox1);
    keypad_->setGeometry(QRect(PlayArea::kInner + kKeypadBox.topLeft(), kKeypadBox.size()));
    keypad_->hide();

    buildEndPanel();
    buildEntryPanel();
}

void TForm1::buildEndPanel() {
    Fini = new BevelPanel(QColor(48, 170, 0), BevelPanel::Border::None, true, GroupBox1);
    Fini->setObjectName(QStringLiteral("Fini"));
    place(Fini);
    Fini->setAccessibleName(QStringLiteral("panneau de fin"));
    Label4 = label(Fini, "Label4", times(32), QColor(128, 0, 0), QStringLiteral("message de fin"));
    BitBtn2 = button(Fini, "BitBtn2", QStringLiteral("Continuer"), times(32, true));
    BitBtn3 = button(Fini, "BitBtn3", QStringLiteral("Autre joueur"), times(21, true));
    BitBtn4 = button(Fini, "BitBtn4", QStringLiteral("Quitter"), times(19, false, true));
}

void TForm1::buildEntryPanel() {
    Entree = new BevelPanel(QColor(221, 221, 255), BevelPanel::Border::None, true, GroupBox1);
    Entree->setObjectName(QStringLiteral("Entree"));
    place(Entree);
    Entree->setAccessibleName(QStringLiteral("panneau d'entrée"));
    // Its caption ("Qui joue ?" after a refused registration) is written in the free band
    // between "Inscrire" and the player chooser, where the pupil sees it.
    Entree->setCaptionArea(QRect(36, 236, 318, 86));

    Label5 = label(Entree, "Label5", times(16), Qt::black, QStringLiteral("niveaux disponibles"));
    Image5 = pictureBox(Entree, "Image5", QStringLiteral("logo de Calquino"));
    Image5->setPictureName(QStringLiteral("logo"));

    ComboBox1 = make<PlayerChooser>(Entree, "ComboBox1");
    ComboBox1->setPrompt(QLatin1String(kChooserPrompt));
    fontWhenShown(ComboBox1, times(43));
    setTextColour(ComboBox1, QPalette::Text, QColor(128, 0, 128));
    setTextColour(ComboBox1, QPalette::ButtonText, QColor(128, 0, 128));
    ComboBox1->setItemDelegate(new ChooserEntries(ComboBox1));
    place(ComboBox1);
    ComboBox1->setFixedSize(ComboBox1->size());
    ComboBox1->setAccessibleName(QStringLiteral("choix du joueur"));
    ComboBox1->lineEdit()->setAccessibleName(QStringLiteral("choix du joueur"));
    // The text field fills its own background with the base colour the chooser's frame shows
    // around it anyway, so each blink of its caret repaints the field alone, not the chooser and
    // the panel under it as well.
    ComboBox1->lineEdit()->setAutoFillBackground(true);

    Memo1 = make<HistoryBox>(Entree, "Memo1");
    place(Memo1);
    fontWhenShown(Memo1, times(19));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    setColour(Memo1, QPalette::Base, QColor(208, 255, 207));
    setTextColour(Memo1, QPalette::Text, Qt::black);
    Memo1->setAccessibleName(QStringLiteral("historique des résultats"));

    BitBtn1 = button(Entree, "BitBtn1", QStringLiteral("Jouer"), times(37, true));

    Edit2 = make<RegistrationEdit>(Entree, "Edit2");
    place(Edit2);
    fontWhenShown(Edit2, times(21));
    setTextColour(Edit2, QPalette::Text, Qt::black);
    Edit2->setAccessibleName(QStringLiteral("case d'inscription d'un nouveau joueur"));

    Button5 = button(Entree, "Button5", QStringLiteral("Inscrire"), times(21, true));
}

void TForm1::buildTimers() {
    auto timer = [this](const char* name) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        // a coarse timer may drift by up to 5 % of its interval on every tick
        t->setTimerType(Qt::PreciseTimer);
        return t;
    };
    Timer1 = timer("Timer1");
    Timer2 = timer("Timer2");
    Timer3 = timer("Timer3");
}

void TForm1::buildTabOrder() {
    const std::array<QWidget*, 11> order{ComboBox1, Memo1,   BitBtn1,  Edit2, Button5, BitBtn2,
                                         BitBtn3,   BitBtn4, commence, Edit1, BitBtn5};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void TForm1::render(const ViewState& v) {
    const bool outer = !rendering_;
    rendering_ = true;
    renderGeometry(v);
    renderTexts(v);
    renderLists(v);
    renderPictures(v);
    renderEnabled(v);
    renderVisibility(v);
    renderKeypad(v);
    gauge->setDrawing(v.gauge.t, v.gauge.score);
    const QString gaugeText = gaugeDescription(v.gauge.t, v.gauge.score);
    if (gauge->accessibleDescription() != gaugeText) gauge->setAccessibleDescription(gaugeText);
    renderTimers(v);
    if (outer) rendering_ = false;
}

void TForm1::renderGeometry(const ViewState& v) {
    // "[*]" in a title is Qt's place for the modified mark; doubled, it shows as written.
    const QString title =
        QString::fromStdString(v.Form1.Caption).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    if (windowTitle() != title) setWindowTitle(title);
    // Placed when the record's geometry changes, not at every event: a window manager that
    // adjusts the place is not fought every 456 ms.
    const QRect frame(v.Form1.Left, v.Form1.Top, v.Form1.Width, v.Form1.Height);
    if (frame != shownFrame_) {
        setGeometry(frame);
        shownFrame_ = frame;
    }
}

void TForm1::findControls() {
    // A control of the table that the window lacks would leave part of the record unshown: that
    // is a fault of the build, reported at once in every build type.
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        QObject* control = this->control<QObject>(kControls[i].name);
        if (!isOfKind(control, kControls[i].field)) missingControl(kControls[i].name);
        controls_[i] = control;
    }
}

QWidget* TForm1::widgetOf(Edit ViewState::*field) const {
    const ControlEntry* entry = findControl(field);
    return static_cast<QWidget*>(controls_[static_cast<std::size_t>(entry - kControls.data())]);
}

void TForm1::keyboardBackToAnswer() {
    if (Edit1->isVisible() && Edit1->isEnabled() && Fini->isHidden() && Entree->isHidden())
        Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::renderVisibility(const ViewState& v) {
    // Show from the top down, then hide from the bottom up, so that nothing that lies under a
    // control being shown is uncovered for a moment (and gets the pointer) on the way.
    for (std::size_t i = kControls.size(); i-- > 0;) {
        const Control* record = controlOf(v, kControls[i]);
        if (!record) continue;
        auto* widget = static_cast<QWidget*>(controls_[i]);
        if (record->Visible && widget->isHidden()) widget->show();
    }
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const Control* record = controlOf(v, kControls[i]);
        if (!record) continue;
        auto* widget = static_cast<QWidget*>(controls_[i]);
        if (!record->Visible && !widget->isHidden()) widget->hide();
    }
}

void TForm1::renderKeypad(const ViewState& v) {
    // The keypad types into the answer box: it takes keys when the box does. It shows on the
    // screens where the answer panel beside it shows; the end panel would cut it in two, and the
    // entry panel covers it.
    const bool shown = hasTouchScreen() && !v.Fini.Visible && !v.Entree.Visible;
    if (keypad_->isHidden() == shown) keypad_->setVisible(shown);
    const bool enabled = v.Edit1.Visible && v.Edit1.Enabled;
    if (keypad_->isEnabled() != enabled) keypad_->setEnabled(enabled);
}

void TForm1::renderEnabled(const ViewState& v) {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const Control* record = controlOf(v, kControls[i]);
        if (!record) continue;
        auto* widget = static_cast<QWidget*>(controls_[i]);
        if (widget->testAttribute(Qt::WA_ForceDisabled) == record->Enabled)
            widget->setEnabled(record->Enabled);
    }
}

void TForm1::renderTexts(const ViewState& v) {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (const Label* record = fieldAs<Label>(v, kControls[i])) {
            auto* widget = static_cast<AutoLabel*>(controls_[i]);
            widget->setCaption(fromCaption(record->Caption));
            const int x = innerOf(widget->parentWidget()).x() + record->Left;
            if (widget->x() != x) widget->move(x, widget->y());
            setAccessibleText(widget, widget->text(), widget->accessibleDescription());
        } else if (const Edit* record = fieldAs<Edit>(v, kControls[i])) {
            auto* widget = static_cast<QLineEdit*>(controls_[i]);
            const QString text = QString::fromStdString(record->Text);
            if (widget->text() != text) widget->setText(text);
            setColour(widget, QPalette::Base, toColor(record->Color));
        } else if (const Panel* record = fieldAs<Panel>(v, kControls[i])) {
            static_cast<BevelPanel*>(controls_[i])->setCaption(fromCaption(record->Caption));
        }
    }
}

void TForm1::renderLists(const ViewState& v) {
    // Each list is compared with what its widget was last given, not read back from it, so an
    // event costs nothing for a long history or a full chooser unless they changed.
    ComboBox1->setItems(v.ComboBox1.Items);
    ComboBox1->setText(v.ComboBox1.Text);
    Memo1->setLines(v.Memo1.Lines);
}

void TForm1::renderPictures(const ViewState& v) {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const Image* record = fieldAs<Image>(v, kControls[i]);
        if (!record) continue;
        auto* widget = static_cast<PictureBox*>(controls_[i]);
        const QString name = QString::fromStdString(record->Picture);
        widget->setPictureName(name);
        const QString description =
            (widget == Image1 || widget == Image2) ? cardDescription(name) : coverDescription(name);
        if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
    }
}

void TForm1::renderTimers(const ViewState& v) {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const Timer* record = fieldAs<Timer>(v, kControls[i]);
        if (!record) continue;
        auto* timer = static_cast<QTimer*>(controls_[i]);
        if (timer->interval() != record->Interval) timer->setInterval(record->Interval);
        if (!record->Enabled) {
            if (timer->isActive()) timer->stop();
        } else if (!timer->isActive() || record->starts != timerStarts_[i]) {
            timer->start();
        }
        timerStarts_[i] = record->starts;
    }
}

void TForm1::readUserEdits(ViewState& v) const {
    v.Edit1.Text = Edit1->text().toStdString();
    v.Edit2.Text = Edit2->text().toStdString();
    v.ComboBox1.Text = ComboBox1->readText();
    // The history is copied only when the pupil changed it since it was last shown.
    if (Memo1->edited()) v.Memo1.Lines = Memo1->readLines();
}

int TForm1::label4Width(const std::string& caption) const {
    return textBox(Label4->font(), fromCaption(caption)).width();
}

void TForm1::followPointer(QPoint global) {
    // The control under the pointer is the topmost visible one whose box holds it; a windowed
    // control over a cover (a button, a panel) takes the pointer from it.
    QWidget* under = childAt(mapFromGlobal(global));
    pointerOn(under == Image3 ? Image3 : under == Image4 ? Image4 : nullptr);
}

void TForm1::pointerGone() {
    pointerOn(nullptr);
}

void TForm1::pointerOn(PictureBox* cover) {
    if (cover == coverUnderPointer_) return;
    PictureBox* previous = coverUnderPointer_;
    coverUnderPointer_ = cover;
    if (previous) notifyPointer(false, previous);
    if (cover) notifyPointer(true, cover);
}

void TForm1::notifyPointer(bool entered, PictureBox* cover) {
    auto notify = [entered, cover] {
        if (entered)
            emit cover->pointerEntered();
        else
            emit cover->pointerLeft();
    };
    // The rules never run inside a render: a pointer event met there is handed on afterwards.
    if (rendering_)
        QMetaObject::invokeMethod(this, notify, Qt::QueuedConnection);
    else
        notify();
}

void TForm1::missingControl(std::string_view name) {
    qFatal("calquino: the window has no control %.*s of the kind the program needs",
           static_cast<int>(name.size()), name.data());
}

}  // namespace calquino
