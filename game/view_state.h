// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view state: the properties of the window's controls that the rules change or that a pupil
// changes by typing. The rules write it; the Qt window mirrors it onto its widgets after every event
// and copies back what the pupil typed (Edit1, Edit2, ComboBox1, Memo1) before the rules run.
// Member names are the control names, so a reader can trace every property to its control.
// Initial values are the window's state at start-up.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace calquino {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kPaleGreen{221, 255, 221};

// The player chooser's text while nobody is chosen, also the entry panel's caption after a
// refused registration.
inline constexpr const char* kChooserPrompt = "Qui joue ?";

// The two states of a cover, each the name of the catalogue picture it shows.
inline constexpr const char* kCoverClosed = "plein";
inline constexpr const char* kCoverLifted = "vide";

// The answer box takes at most this many characters.
inline constexpr std::size_t kAnswerLength = 3;

// The characters the answer box's key event passes to the rules for its two editing keys.
inline constexpr char32_t kBackspaceKey = 8;
inline constexpr char32_t kReturnKey = 13;

// The registration box's text at start-up, which is never taken for a name.
inline constexpr const char* kRegistrationPrompt = "Inscrire nouveau joueur ici.";

// The labels' left edges in their parents' inner areas as the window first shows them; the
// window's layout places them there too. The rules centre Label4 anew for each end message.
inline constexpr int kLabel2Left = 458;
inline constexpr int kLabel3Left = 282;
inline constexpr int kLabel4Left = 83;
inline constexpr int kLabel5Left = 16;
inline constexpr int kLabel6Left = 342;

// The end panel's width; the rules centre Label4 across it for each end message, the half pixel
// dropped.
inline constexpr int kFiniWidth = 411;
constexpr int centredInFini(int labelWidth) {
    return (kFiniWidth - labelWidth) / 2;
}

// Visible is the control's own flag: a control inside a hidden panel keeps Visible = true.
struct Control {
    bool Visible = true;
    bool Enabled = true;
};

struct Label : Control {
    std::string Caption;  // a carriage return (character 13) starts a new line
    int Left = 0;         // left edge in the parent's inner area
};

struct Edit : Control {
    std::string Text;
    Rgb Color = kWhite;
};

struct Panel : Control {
    std::string Caption;
};

struct Image : Control {
    std::string Picture;  // catalogue name: "0".."5", kCoverClosed, kCoverLifted
};

struct ComboBox : Control {
    std::string Text;
    std::vector<std::string> Items;
};

struct Memo : Control {
    std::vector<std::string> Lines;  // logical lines, never wrapped pieces
};

struct Timer {
    bool Enabled = false;
    int Interval = 0;  // milliseconds
    // Grows each time the timer is (re)started: enabled from off, or given a new interval while
    // on. The window restarts its clock when it sees a new value, so the next tick comes one full
    // interval later, as it would for a timer started inside the event.
    unsigned starts = 0;
};

// What the gauge shows: the latest drawing. Empty until the first drawing.
struct Gauge {
    std::optional<int> t;      // seconds drawn by the time bar, of 100
    std::optional<int> score;  // score written over the bar (erased by a bar-only drawing)
};

struct Window {
    std::string Caption = "Calquino.";
    int Left = 110;
    int Top = 5;
    int Width = 851;
    int Height = 674;
};

struct ViewState {
    Window Form1;

    // the play area
    Label Label2{{false, true}, "0", kLabel2Left};    // the right result, shown after a wrong answer
    Label Label3{{false, true}, "NON", kLabel3Left};  // "NON"
    Image Image1{{}, "5"};                            // left card
    Image Image2{{}, "4"};                            // right card
    Image Image3{{}, kCoverLifted};                   // cover over the left card
    Image Image4{{}, kCoverLifted};                   // cover over the right card
    Label Label6{{}, "5+4", kLabel6Left};             // the written sum
    Edit Edit1{{true, false}, "0", kWhite};           // the answer box
    Control BitBtn5{true, false};                     // "Vérifier"
    Control commence{false, true};                    // "Commencer"
    Gauge gauge;

    // the end panel
    Panel Fini{{false, true}, ""};
    Label Label4{{}, "", kLabel4Left};  // the end message, centred across Fini by the rules
    Control BitBtn2;                    // "Continuer"
    Control BitBtn3;                    // "Autre joueur"
    Control BitBtn4;                    // "Quitter"

    // the entry panel
    Panel Entree{{}, ""};
    Label Label5{{}, "Nombre de niveaux disponibles : 8  ", kLabel5Left};
    ComboBox ComboBox1{{}, kChooserPrompt, {}};
    Memo Memo1;
    Control BitBtn1{true, false};  // "Jouer"
    Edit Edit2{{}, kRegistrationPrompt, Rgb{252, 238, 237}};
    Control Button5;  // "Inscrire"

    Timer Timer1{true, 456, 1};
    Timer Timer2{false, 1000, 0};
    Timer Timer3{false, 250, 0};
};

// Sets a timer's Enabled as the window's timers behave: enabling a stopped timer starts it, and
// setting the value it already has changes nothing.
inline void setEnabled(Timer& timer, bool enabled) {
    if (enabled && !timer.Enabled) ++timer.starts;
    timer.Enabled = enabled;
}

// Sets a timer's Interval: a new interval restarts a running timer; the same one changes nothing.
inline void setInterval(Timer& timer, int interval) {
    if (interval == timer.Interval) return;
    timer.Interval = interval;
    if (timer.Enabled) ++timer.starts;
}

}  // namespace calquino
