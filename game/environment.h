// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything outside the process that the rules use: message boxes, keyboard focus, text
// measuring, the random source, the clock, the date and the screen, and standard error. The program gives the rules a
// Qt implementation; tests and the headless driver give their own, so that a whole play period can
// be driven in milliseconds.

#include <cstdint>
#include <string>

#include "game/view_state.h"

namespace calquino {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// Label4's width for environments without fonts (the headless driver, tests): its font averages
// 15 pixels a character; the width is that of the widest line.
inline int estimatedLabel4Width(const std::string& caption) {
    int widest = 0, current = 0;
    for (char c : caption) {
        if (c == '\r') {
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // one per UTF-8 character
            current += 15;
            if (current > widest) widest = current;
        }
    }
    return widest;
}

class Environment {
public:
    virtual ~Environment() = default;

    // A modal message box with the given title and an information icon and a single OK button;
    // returns when it is closed. Timers keep ticking while it is open.
    virtual void message(const std::string& title, const std::string& text) = 0;

    // A plain message box: the application title as its title, an information icon, one OK button.
    virtual void showMessage(const std::string& text) = 0;

    // Gives the keyboard focus to that text field of the view state (&ViewState::Edit1 or
    // &ViewState::Edit2) if it can take it now. The view state already holds the field's new
    // Enabled and Visible when this is called.
    virtual void focus(Edit ViewState::*field) = 0;

    // Width in pixels that Label4 takes for this text in its font (a carriage return starts a
    // second line; the width is that of the widest line).
    virtual int label4Width(const std::string& caption) = 0;

    // Seeds the random source; called once, at start-up.
    virtual void randomize(std::uint32_t seed) = 0;

    // A uniform pseudo-random integer in 0..n-1 (n >= 1).
    virtual int random(int n) = 0;

    // Milliseconds since the system started, as a 32-bit number (the seed at start-up).
    virtual std::uint32_t tickCount() = 0;

    // Today's date, without time, in the region's short date format (dd/MM/yyyy where the system
    // has no regional format).
    virtual std::string dateText() = 0;

    // Width and height of the primary screen, read anew at every call.
    virtual ScreenSize screenSize() = 0;

    // The local date and time now, to the second, as 2026-01-05T09:14:03.
    virtual std::string dateTimeText() = 0;

    // Milliseconds of a clock that never goes back, for the time between two moments.
    virtual std::int64_t monotonicMilliseconds() = 0;

    // One line for whoever runs the program, on standard error; the pupil never sees it.
    virtual void warn(const std::string& line) = 0;
};

}  // namespace calquino
