// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The event table: every event that reaches the rules, by the control it comes from, its kind
// and the operation it runs. The program connects each entry to its widget's signal, the headless
// driver parses its events with it, and the tests wire the covers from it. Controls and menu items
// not listed here have no event of their own ("Fichier", "Affichage" and "Information" only open
// their menus); the window's creation runs FormCreate once, at start-up.

#include <array>
#include <string_view>

#include "game/jeu.h"

namespace calquino {

enum class EventKind {
    Click,         // a button is pressed: by the pointer, or by Enter (the default button too)
    MenuItem,      // a menu item is chosen
    Timer,         // a timer ticks; a tick delivered after the rules stopped the timer does nothing
    PointerEnter,  // the pointer comes onto a cover
    PointerLeave,  // the pointer leaves a cover
    Change,        // the pupil changes the chooser's text, by typing or by choosing an entry
    DoubleClick,   // a double click in the registration box
    KeyPress,      // a character typed in the answer box
    Close,         // a close request from the system
};

struct Event {
    std::string_view control;
    EventKind kind;
    void (Jeu::*handler)() = nullptr;            // every kind but KeyPress
    void (Jeu::*keyPress)(char32_t&) = nullptr;  // KeyPress: the key typed; 0 discards it
    // The operation reads nothing the pupil typed, changes nothing on screen and cannot fail, so
    // a caller may run it without copying the edits in or showing the view state afterwards.
    bool quiet = false;
};

inline constexpr std::array kEvents{
    Event{"Form1", EventKind::Close, &Jeu::FormClose},
    Event{"Timer1", EventKind::Timer, &Jeu::Timer1Timer, nullptr, true},
    Event{"Timer2", EventKind::Timer, &Jeu::Timer2Timer},
    Event{"Timer3", EventKind::Timer, &Jeu::Timer3Timer},
    Event{"commence", EventKind::Click, &Jeu::commenceClick},
    Event{"Edit1", EventKind::KeyPress, nullptr, &Jeu::Edit1KeyPress},
    Event{"BitBtn5", EventKind::Click, &Jeu::BitBtn5Click},
    Event{"Image3", EventKind::PointerEnter, &Jeu::Image3MouseEnter},
    Event{"Image3", EventKind::PointerLeave, &Jeu::Image3MouseLeave},
    Event{"Image4", EventKind::PointerEnter, &Jeu::Image4MouseEnter},
    Event{"Image4", EventKind::PointerLeave, &Jeu::Image4MouseLeave},
    Event{"ComboBox1", EventKind::Change, &Jeu::ComboBox1Change},
    Event{"BitBtn1", EventKind::Click, &Jeu::BitBtn1Click},
    Event{"Edit2", EventKind::DoubleClick, &Jeu::Edit2DblClick},
    Event{"Button5", EventKind::Click, &Jeu::Button5Click},
    Event{"BitBtn2", EventKind::Click, &Jeu::BitBtn2Click},
    Event{"BitBtn3", EventKind::Click, &Jeu::BitBtn3Click},
    Event{"BitBtn4", EventKind::Click, &Jeu::BitBtn4Click},
    Event{"MenuItem5", EventKind::MenuItem, &Jeu::MenuItem5Click},
    Event{"MenuItem6", EventKind::MenuItem, &Jeu::MenuItem6Click},
    Event{"MenuItem9", EventKind::MenuItem, &Jeu::MenuItem9Click},
    Event{"MenuItem8", EventKind::MenuItem, &Jeu::MenuItem8Click},
    Event{"MenuItem4", EventKind::MenuItem, &Jeu::MenuItem4Click},
    Event{"MenuItem2", EventKind::MenuItem, &Jeu::MenuItem2Click},
};

// The event of that kind from that control, or none.
constexpr const Event* findEvent(EventKind kind, std::string_view control) {
    for (const Event& event : kEvents)
        if (event.kind == kind && event.control == control) return &event;
    return nullptr;
}

}  // namespace calquino
