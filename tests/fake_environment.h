// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for everything outside the process, for tests of the rules: it records message
// boxes, focus requests and warnings, gives a fixed date, a clock that moves only when told, a
// fixed screen and either scripted or seeded random numbers.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/environment.h"
#include "game/random_source.h"

namespace calquino::testing {

class FakeEnvironment : public Environment {
public:
    std::vector<std::string> messages;  // "TITLE: TEXT" for every box, in order
    std::vector<std::string> focused;   // controls that asked for the focus, in order
    std::deque<int> scripted;           // next random results, used before the seeded source
    std::string date = "14/12/2025";
    ScreenSize screen{1280, 1024};
    std::uint32_t ticks = 12345;
    int randomCalls = 0;
    // Runs inside a message box, as the pupil's time passes while it is open.
    std::function<void()> whileBoxOpen;
    std::string dateTime = "2026-01-05T09:14:03";
    std::int64_t milliseconds = 1000000;  // the monotonic clock
    std::vector<std::string> warnings;    // lines for standard error, in order

    void message(const std::string& title, const std::string& text) override {
        messages.push_back(title + ": " + text);
        if (whileBoxOpen) whileBoxOpen();
    }
    void showMessage(const std::string& text) override { message("calquino", text); }
    void focus(Edit ViewState::*field) override {
        const ControlEntry* entry = findControl(field);
        focused.push_back(entry ? std::string(entry->name) : "?");
    }
    int label4Width(const std::string& caption) override { return estimatedLabel4Width(caption); }
    void randomize(std::uint32_t seed) override { source.seed(seed); }
    int random(int n) override {
        ++randomCalls;
        if (!scripted.empty()) {
            int v = scripted.front();
            scripted.pop_front();
            return v;
        }
        return source.next(n);
    }
    std::uint32_t tickCount() override { return ticks; }
    std::string dateText() override { return date; }
    ScreenSize screenSize() override { return screen; }
    std::string dateTimeText() override { return dateTime; }
    std::int64_t monotonicMilliseconds() override { return milliseconds; }
    void warn(const std::string& line) override { warnings.push_back(line); }

    RandomSource source;
};

}  // namespace calquino::testing
