// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules' view of the world outside, for the real program: Qt message boxes, the window's
// focus and font metrics, the system clock, the primary screen and standard error.

#include "game/environment.h"
#include "game/random_source.h"

namespace calquino {

class Jeu;
class TForm1;

class QtEnvironment : public Environment {
public:
    explicit QtEnvironment(TForm1& form) : form_(form) {}

    // Set once the rules exist: focus requests and message boxes mirror the view state first, so
    // that the widget asked for is already enabled when it takes the focus, and the window behind
    // a box shows the state the box was opened in.
    void attach(Jeu& jeu) { jeu_ = &jeu; }

    void message(const std::string& title, const std::string& text) override;
    void showMessage(const std::string& text) override;
    void focus(Edit ViewState::*field) override;
    int label4Width(const std::string& caption) override;
    void randomize(std::uint32_t seed) override { source_.seed(seed); }
    int random(int n) override { return source_.next(n); }
    std::uint32_t tickCount() override;
    std::string dateText() override;
    ScreenSize screenSize() override;
    std::string dateTimeText() override;
    std::int64_t monotonicMilliseconds() override;
    void warn(const std::string& line) override;

private:
    TForm1& form_;
    Jeu* jeu_ = nullptr;
    RandomSource source_;
};

}  // namespace calquino
