// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtGlobal>
#include <cstdlib>
#include <exception>

#include "game/controls.h"
#include "game/events.h"
#include "records/disk.h"
#include "records/errors.h"
#include "window/answer_edit.h"
#include "window/picture_box.h"
#include "window/registration_edit.h"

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
    if (runBox(box) != QMessageBox::Ok) {
        // Ends here and now: the event loop must not go on running the code after a nested box.
        std::_Exit(0);
    }
    if (auto* form = qobject_cast<TForm1*>(parent)) form->keyboardBackToAnswer();
}

Program::Program()
    : form_(std::make_unique<TForm1>()),
      env_(std::make_unique<QtEnvironment>(*form_)),
      jeu_(std::make_unique<Jeu>(*env_, systemDisk())) {
    env_->attach(*jeu_);
    wire();
    retryHeld_.setInterval(1000);
    connect(&retryHeld_, &QTimer::timeout, this, [this] {
        jeu_->rattraper();
        if (!jeu_->hasHeld()) retryHeld_.stop();
    });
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
        showErrorBox(form_.get(), QString::fromUtf8(kUnexpectedError));
    }
    form_->render(jeu_->view);
    if (jeu_->hasHeld() && !retryHeld_.isActive()) retryHeld_.start();
    if (jeu_->stopRequested) QCoreApplication::exit(0);
}

void Program::wire() {
    TForm1& f = *form_;
    Jeu& j = *jeu_;
    // Every entry of the event table is connected to its control's typed signal; a control the
    // window lacks stops the program here, before the first event.
    for (const Event& e : kEvents) {
        const auto handler = e.handler;
        const auto runs = [this, &j, handler] { run([&j, handler] { (j.*handler)(); }); };
        switch (e.kind) {
        case EventKind::Click: {
            auto* button = f.control<QPushButton>(e.control);
            // A button that holds the keyboard focus takes the Enter key itself (eventFilter).
            button->setAutoDefault(true);
            button->installEventFilter(this);
            if (button->isDefault()) defaultButton_ = button;
            connect(button, &QPushButton::clicked, this, runs);
            break;
        }
        case EventKind::MenuItem:
            connect(f.control<QAction>(e.control), &QAction::triggered, this, runs);
            break;
        case EventKind::Timer: {
            const ControlEntry* entry = findControl(e.control);
            const Timer* record = entry ? fieldAs<Timer>(j.view, *entry) : nullptr;
            if (!record) qFatal("calquino: the view state has no timer %s", e.control.data());
            // A tick that was already queued when the rules stopped its timer does nothing. The
            // counter's tick only advances compteur: it runs without the boundary, so the entry
            // screen idles without reading the edits back or comparing the window with the view
            // state.
            if (e.quiet)
                connect(f.control<QTimer>(e.control), &QTimer::timeout, this, [&j, record, handler] {
                    if (record->Enabled) (j.*handler)();
                });
            else
                connect(f.control<QTimer>(e.control), &QTimer::timeout, this, [record, runs] {
                    if (record->Enabled) runs();
                });
            break;
        }
        case EventKind::PointerEnter:
            connect(f.control<PictureBox>(e.control), &PictureBox::pointerEntered, this, runs);
            break;
        case EventKind::PointerLeave:
            connect(f.control<PictureBox>(e.control), &PictureBox::pointerLeft, this, runs);
            break;
        case EventKind::Change: {
            // The chooser's change event fires on the pupil's changes only: a keystroke that
            // changes the typed text, or an entry chosen from the list; never when the rules set
            // the text.
            auto* chooser = f.control<QComboBox>(e.control);
            connect(chooser->lineEdit(), &QLineEdit::textEdited, this, runs);
            connect(chooser, qOverload<int>(&QComboBox::activated), this, runs);
            break;
        }
        case EventKind::DoubleClick:
            connect(f.control<RegistrationEdit>(e.control), &RegistrationEdit::doubleClicked, this, runs);
            break;
        case EventKind::KeyPress:
            f.control<AnswerEdit>(e.control)->keyHook = [this, &j, keyPress = e.keyPress](char32_t& key) {
                run([&j, keyPress, &key] { (j.*keyPress)(key); });
            };
            break;
        case EventKind::Close: close_ = handler; break;
        }
    }
    if (!defaultButton_ || !close_)
        qFatal("calquino: the window has no default button or no close event");
    f.installEventFilter(this);
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Enter presses a button when it is pressed and released on the same control, never on
        // its auto-repeats: a pupil who holds Enter on "Jouer" must not start the clock as well.
        // A button that holds the keyboard focus takes the key itself; anywhere else the key
        // reaches the window and presses the default button "Commencer" while that is visible
        // and enabled, without Shift, Ctrl or Alt. When no control holds the keyboard (the ready
        // screen after "Niveau précédent", whose answer box and "Vérifier" were disabled before
        // "Commencer" came), the window itself is the control the key is pressed and released on.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button && watched != form_.get()) return false;
        QObject* control = button ? static_cast<QObject*>(button) : QApplication::focusWidget();
        if (!control) control = form_.get();
        if (key->isAutoRepeat()) return true;
        if (event->type() == QEvent::KeyPress) {
            enterPressedOn_ = control;
            return true;
        }
        const bool sameControl = enterPressedOn_ && enterPressedOn_ == control;
        enterPressedOn_ = nullptr;
        if (!sameControl) return true;
        if (!button) {
            const auto mods =
                key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (mods == Qt::NoModifier && defaultButton_->isVisible() && defaultButton_->isEnabled())
                button = defaultButton_;
        }
        if (button && button->isVisible() && button->isEnabled()) button->click();
        return true;
    }
    if (watched != form_.get()) return false;
    if (event->type() == QEvent::Close) {
        // A close request from the system: save as the menu "Quitter" does, then stop; a failed
        // save abandons the close.
        run([this] { ((*jeu_).*close_)(); });
        if (!jeu_->stopRequested) event->ignore();
        return !jeu_->stopRequested;
    }
    return false;
}

}  // namespace calquino
