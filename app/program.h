#pragma once
// The running program: the window, the rules and the wiring of every event to its operation.
// Each event runs inside one boundary: what the pupil typed is copied into the rules' view state,
// the operation runs, an error it raises is shown in the error box, and the window then shows the
// view state. A stop requested by an operation ends the event loop after the event.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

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

    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QtEnvironment> env_;
    std::unique_ptr<Jeu> jeu_;
    // The control that had the keyboard focus when Enter went down, until it comes up again.
    QPointer<QObject> enterPressedOn_;
};

// The error box: modal, the application title as its title, an error icon, OK (default) and
// Cancel. OK returns; Cancel, or closing the box any other way, ends the process at once with
// exit code 0, saving nothing.
void showErrorBox(QWidget* parent, const QString& message);

}  // namespace calquino
