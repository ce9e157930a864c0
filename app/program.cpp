#include "app/program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <exception>

#include "game/errors.h"
#include "records/disk.h"

namespace calquino {

void showErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString(message).replace(QLatin1Char('\r'), QLatin1Char('\n')) +
                        QStringLiteral("\n\nCliquez sur OK pour continuer, au risque que les données "
                                       "deviennent incohérentes, ou sur Annuler pour arrêter le "
                                       "programme."),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // the button the warning names; Qt's own caption would be the English "Cancel"
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    if (box.exec() != QMessageBox::Ok) {
        // Ends here and now: the event loop must not go on running the code after a nested box.
        std::_Exit(0);
    }
}

Program::Program()
    : form_(std::make_unique<TForm1>()),
      env_(std::make_unique<QtEnvironment>(*form_)),
      jeu_(std::make_unique<Jeu>(*env_, systemDisk())) {
    env_->attach(*jeu_);
    wire();
}

Program::~Program() = default;

void Program::start() {
    run([this] { jeu_->FormCreate(); });
    jeu_->firstShow();
    form_->render(jeu_->view);
    form_->show();
    // Without a window manager a shown window does not take the keyboard until it asks for it.
    form_->activateWindow();
    form_->raise();
}

void Program::run(const std::function<void()>& operation) {
    form_->readUserEdits(jeu_->view);
    try {
        operation();
    } catch (const std::exception& e) {
        form_->render(jeu_->view);
        showErrorBox(form_.get(), QString::fromStdString(errorMessage(e)));
    } catch (...) {
        form_->render(jeu_->view);
        showErrorBox(form_.get(), QStringLiteral("Erreur inattendue"));
    }
    form_->render(jeu_->view);
    if (jeu_->stopRequested) QCoreApplication::exit(0);
}

void Program::wire() {
    TForm1& f = *form_;
    Jeu& j = *jeu_;

    auto onClick = [&](const char* name, void (Jeu::*handler)()) {
        auto* button = f.findChild<QPushButton*>(QString::fromLatin1(name));
        Q_ASSERT(button);
        // A button that holds the keyboard focus takes the Enter key itself (eventFilter).
        button->setAutoDefault(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, &j, handler] { run([&j, handler] { (j.*handler)(); }); });
    };
    onClick("commence", &Jeu::commenceClick);
    onClick("BitBtn1", &Jeu::BitBtn1Click);
    onClick("BitBtn2", &Jeu::BitBtn2Click);
    onClick("BitBtn3", &Jeu::BitBtn3Click);
    onClick("BitBtn4", &Jeu::BitBtn4Click);
    onClick("BitBtn5", &Jeu::BitBtn5Click);
    onClick("Button5", &Jeu::Button5Click);

    auto onMenu = [&](const char* name, void (Jeu::*handler)()) {
        auto* action = f.findChild<QAction*>(QString::fromLatin1(name));
        Q_ASSERT(action);
        connect(action, &QAction::triggered, this, [this, &j, handler] { run([&j, handler] { (j.*handler)(); }); });
    };
    onMenu("MenuItem2", &Jeu::MenuItem2Click);
    onMenu("MenuItem4", &Jeu::MenuItem4Click);
    onMenu("MenuItem5", &Jeu::MenuItem5Click);
    onMenu("MenuItem6", &Jeu::MenuItem6Click);
    onMenu("MenuItem8", &Jeu::MenuItem8Click);
    onMenu("MenuItem9", &Jeu::MenuItem9Click);

    auto onTimer = [&](const char* name, const Timer& record, void (Jeu::*handler)()) {
        auto* timer = f.findChild<QTimer*>(QString::fromLatin1(name));
        Q_ASSERT(timer);
        connect(timer, &QTimer::timeout, this, [this, &j, &record, handler] {
            // A tick that was already queued when the rules stopped its timer does nothing.
            if (record.Enabled) run([&j, handler] { (j.*handler)(); });
        });
    };
    // The counter's tick only advances compteur: it reads nothing the pupil typed, changes
    // nothing on screen and cannot fail, so it runs without the boundary, and the entry screen
    // idles without reading the edits back or comparing the window with the view state.
    auto* timer1 = f.findChild<QTimer*>(QStringLiteral("Timer1"));
    Q_ASSERT(timer1);
    connect(timer1, &QTimer::timeout, this, [&j] {
        if (j.view.Timer1.Enabled) j.Timer1Timer();
    });
    onTimer("Timer2", j.view.Timer2, &Jeu::Timer2Timer);
    onTimer("Timer3", j.view.Timer3, &Jeu::Timer3Timer);

    connect(&f, &TForm1::pointerEntered, this, [this, &j](const QString& control) {
        run([&j, control] { control == QLatin1String("Image3") ? j.Image3MouseEnter() : j.Image4MouseEnter(); });
    });
    connect(&f, &TForm1::pointerLeft, this, [this, &j](const QString& control) {
        run([&j, control] { control == QLatin1String("Image3") ? j.Image3MouseLeave() : j.Image4MouseLeave(); });
    });

    // The chooser's change event fires on the pupil's changes only: a keystroke that changes the
    // typed text, or an entry chosen from the list; never when the rules set the text.
    auto* chooser = f.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    Q_ASSERT(chooser && chooser->lineEdit());
    connect(chooser->lineEdit(), &QLineEdit::textEdited, this, [this, &j] { run([&j] { j.ComboBox1Change(); }); });
    connect(chooser, qOverload<int>(&QComboBox::activated), this, [this, &j] { run([&j] { j.ComboBox1Change(); }); });

    f.edit2DoubleClick = [this, &j] { run([&j] { j.Edit2DblClick(); }); };
    f.edit1KeyPress = [this, &j](char32_t& key) { run([&j, &key] { j.Edit1KeyPress(key); }); };

    f.installEventFilter(this);
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Enter presses a button when it is pressed and released on the same control, never on
        // its auto-repeats: a pupil who holds Enter on "Jouer" must not start the clock as well.
        // A button that holds the keyboard focus takes the key itself; anywhere else the key
        // reaches the window and presses the default button "Commencer" while that is visible
        // and enabled, without Shift, Ctrl or Alt.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button && watched != form_.get()) return false;
        QObject* control = button ? static_cast<QObject*>(button) : QApplication::focusWidget();
        if (key->isAutoRepeat()) return true;
        if (event->type() == QEvent::KeyPress) {
            enterPressedOn_ = control;
            return true;
        }
        const bool sameControl = enterPressedOn_ && enterPressedOn_ == control;
        enterPressedOn_ = nullptr;
        if (!sameControl) return true;
        if (!button) {
            const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            auto* commence = form_->findChild<QPushButton*>(QStringLiteral("commence"));
            if (mods == Qt::NoModifier && commence && commence->isVisible() && commence->isEnabled())
                button = commence;
        }
        if (button && button->isVisible() && button->isEnabled()) button->click();
        return true;
    }
    if (watched != form_.get()) return false;
    if (event->type() == QEvent::Close) {
        // A close request from the system: save as the menu "Quitter" does, then stop; a failed
        // save abandons the close.
        run([this] { jeu_->FormClose(); });
        if (!jeu_->stopRequested) event->ignore();
        return !jeu_->stopRequested;
    }
    return false;
}

}  // namespace calquino
