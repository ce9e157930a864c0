// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running program: the window, the rules and the wiring of every event of the event table to
// its operation. Each event runs inside one boundary (`run`): what the pupil typed is copied into
// the rules' view state, the operation runs, an error it raises is shown in the error box, and the
// window then shows the view state. A stop requested by an operation ends the event loop after
// the event.
//
// Re-entrance. An operation that opens a message box ("Tu n'as rien écrit", "Bravo !", the
// information message, or the error box after it failed) waits inside the box's own event loop,
// and the timers keep ticking there: a tick of Timer2 or Timer3 runs its operation through `run`
// again, nested inside the first one, which is stopped between two of its steps. The box is modal,
// so no click, key or pointer event reaches the window meanwhile: only ticks re-enter. There is
// one view state for both. The window shows it before a box opens (the environment renders first,
// and `run` renders before the error box), so the nested `run` reads back from the widgets only
// what the rules wrote, and it shows the view state when its tick is done; the play clock can end
// the play period behind a box. When the box closes, the first operation goes on with the game
// state and the view state as the ticks left them, never with a copy taken before the box, and
// its `run` shows the view state once more when it returns.

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/keys.h"
#include "app/qt_environment.h"
#include "game/jeu.h"
#include "window/tform1.h"

namespace calquino {

class Program : public QObject {
public:
    Program();
    ~Program() override;

    TForm1& form() { return *form_; }
    Jeu& jeu() { return *jeu_; }

    // Creates the rules' state (FormCreate), then shows the window centred on the primary screen,
    // on the entry screen, with the keyboard.
    void start();

    // Runs one event's operation inside the boundary.
    void run(const std::function<void()>& operation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire();

    KeyRepeats keys_;  // every repeat of a held key marked as one, whatever the X server sends
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QtEnvironment> env_;
    std::unique_ptr<Jeu> jeu_;
    // The control that had the keyboard focus when Enter went down, until it comes up again.
    QPointer<QObject> enterPressedOn_;
    QPushButton* defaultButton_ = nullptr;  // "Commencer", pressed by Enter elsewhere
    void (Jeu::*close_)() = nullptr;        // a close request from the system
    // Runs only while a result or an answer line waits to be saved: one try a second.
    QTimer retryHeld_;
};

// The error box's text for an error that carries no message of its own.
inline constexpr const char* kUnexpectedError = "Erreur inattendue";

// The error box: modal, the application title as its title, an error icon, OK (default) and
// Cancel. OK returns; Cancel, or closing the box any other way, ends the process at once with
// exit code 0, saving nothing.
void showErrorBox(QWidget* parent, const QString& message);

}  // namespace calquino
