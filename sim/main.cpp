// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// calquino-sim: the rules and the player files of Calquino without any window. It runs the start-up
// in the current working folder, then reads events on standard input, one a line, and answers on
// standard output. A maintainer uses it to replay a pupil's problem; tests use it for scenarios.
//
//   calquino-sim [--seed N]
//
// Events: click C | menu M | type TEXT | set C TEXT | dblclick Edit2 | enter I | leave I |
//         tick T [N] | close | show        (empty lines and lines starting with # are skipped)
// In TEXT, \r stands for the Enter key, \b for backspace, \n separates the lines of Memo1 and
// \\ for a backslash.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/events.h"
#include "game/jeu.h"
#include "game/random_source.h"
#include "records/date_text.h"
#include "records/details.h"
#include "records/disk.h"
#include "records/errors.h"
#include "records/whole_number.h"

namespace {

using namespace calquino;

const char* const kApplicationTitle = "calquino";

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Flushes after each line, so a script driving the program through a pipe sees an answer before it
// sends the next event.
void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Answers what the game asks of its surroundings without a window: messages become output lines,
// and random draws come from source_. Only tickCount() looks at seed_; the date texts and the
// monotonic time can differ between two runs with one seed.
class SimEnvironment : public Environment {
public:
    explicit SimEnvironment(std::optional<std::uint32_t> seed) : seed_(seed) {}

    void message(const std::string& title, const std::string& text) override {
        say("message: " + escaped(title) + ": " + escaped(text));
    }
    void showMessage(const std::string& text) override { message(kApplicationTitle, text); }
    void focus(Edit ViewState::*) override {}

    int label4Width(const std::string& caption) override { return estimatedLabel4Width(caption); }
    void randomize(std::uint32_t seed) override { source_.seed(seed); }
    int random(int n) override { return source_.next(n); }
    std::uint32_t tickCount() override {
        // With a seed, every call gives that same number. Without one, the cast keeps the low 32
        // bits of the milliseconds, which start again from 0 about every 49.7 days.
        if (seed_) return *seed_;
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    std::string dateText() override { return shortDateText(); }
    ScreenSize screenSize() override { return {1280, 1024}; }
    std::string dateTimeText() override { return localDateTimeText(); }
    std::int64_t monotonicMilliseconds() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void warn(const std::string& line) override { std::cerr << line << std::endl; }

private:
    std::optional<std::uint32_t> seed_;
    RandomSource source_;
};

// Status 2 tells a script or argument mistake from a normal end (0). std::exit does not unwind the
// stack, so the Driver in main() is not destroyed.
[[noreturn]] void usageError(const std::string& what) {
    std::cerr << "calquino-sim: " << what << "\n";
    std::exit(2);
}

// Decodes \r, \n, \b, \t and \\ ; any other backslash stays as it is.
std::string unescape(const std::string& text) {
    // One pass from left to right, each escape used up as it is met: two backslashes and an r give
    // a backslash and the letter r, not an Enter key.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            switch (text[i + 1]) {
            case 'r':
                out += '\r';
                ++i;
                continue;
            case 'n':
                out += '\n';
                ++i;
                continue;
            case 'b':
                out += '\b';
                ++i;
                continue;
            case 't':
                out += '\t';
                ++i;
                continue;
            case '\\':
                out += '\\';
                ++i;
                continue;
            // Leaves the switch only: the backslash is copied below, and the character after it is
            // handled in the next round.
            default: break;
            }
        }
        out += text[i];
    }
    return out;
}

// Splits UTF-8 text into characters (code points), each kept as its bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The first byte gives the length: C3 in "é" (C3 A9) is at least C0 and below E0, so 2. A
        // stray continuation byte (80 to BF) counts as 1, so len is never 0 and the loop always
        // advances.
        std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + len > text.size()) len = text.size() - i;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// Needs a non-empty ch, as characters() gives. The mask drops the length bits, then each further
// byte adds 6 bits: for "é", C3 & 1F is 3, and 3 * 64 + 41 is 233 (U+00E9).
char32_t codePoint(const std::string& ch) {
    const unsigned char lead = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return lead;
    char32_t cp = lead & (ch.size() == 2 ? 0x1F : ch.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < ch.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
    return cp;
}

std::string firstCharacters(const std::string& text, std::size_t count) {
    std::string out;
    auto chars = characters(text);
    for (std::size_t i = 0; i < chars.size() && i < count; ++i) out += chars[i];
    return out;
}

// Plays event lines against a Jeu: handle() parses a line, finds its event in the game's table and
// calls the handler, for many events only if a pupil could reach the control. start() must come
// before the first handle(). A mistake in the script ends the program, while an error raised by an
// event's handler is printed and the run goes on.
class Driver {
public:
    explicit Driver(std::optional<std::uint32_t> seed) : env_(seed), jeu_(env_, systemDisk()) {}

    void start() {
        guarded([&] { jeu_.FormCreate(); });
        jeu_.firstShow();
        stopIfRequested();
    }

    // What waits to be saved gets a try after every event, as the program tries every second.
    void retryHeld() {
        // Not reached for empty or # lines, which main() skips, nor after a stop request, which
        // has already ended the program in handle().
        if (jeu_.hasHeld()) jeu_.rattraper();
    }

    void handle(const std::string& line) {
        std::string verb, arg;
        std::istringstream in(line);
        in >> verb;
        // Drops just one character after the verb, so further blanks belong to the text: "type",
        // two blanks and "5" leave " 5", and a blank is typed before the 5.
        const std::size_t afterVerb = line.find(verb) + verb.size();
        std::string rest = afterVerb < line.size() ? line.substr(afterVerb + 1) : "";

        if (verb == "show") {
            expectNoMore(rest, line);
            show();
        } else if (verb == "close") {
            expectNoMore(rest, line);
            run(eventOf(EventKind::Close, "Form1", line));
        } else if (verb == "click") {
            // An unknown control ends the program in eventOf(); a known one that the pupil cannot
            // reach now is passed over without any output.
            const Event& event = eventOf(EventKind::Click, word(rest, line), line);
            if (reachable(event.control)) run(event);
        } else if (verb == "menu") {
            run(eventOf(EventKind::MenuItem, word(rest, line), line));
        } else if (verb == "type") {
            type(unescape(rest));
        } else if (verb == "set") {
            // Only the first blank separates: "set Memo1 a b" gives the text "a b". Without a
            // blank the text is empty, which clears the box.
            const std::size_t space = rest.find(' ');
            const std::string control = rest.substr(0, space);
            const std::string text = space == std::string::npos ? "" : rest.substr(space + 1);
            set(control, unescape(text), line);
        } else if (verb == "dblclick") {
            const Event& event = eventOf(EventKind::DoubleClick, word(rest, line), line);
            if (reachable(event.control)) run(event);
        } else if (verb == "enter" || verb == "leave") {
            const Event& event =
                eventOf(verb == "enter" ? EventKind::PointerEnter : EventKind::PointerLeave,
                        word(rest, line), line);
            // The covers reach out beyond the end panel: only the entry panel hides them whole.
            if (!jeu_.view.Entree.Visible) run(event);
        } else if (verb == "tick") {
            tick(rest, line);
        } else {
            unknown(line);
        }
        stopIfRequested();
    }

private:
    [[noreturn]] void unknown(const std::string& line) { usageError("unknown event: " + line); }

    static void expectNoMore(const std::string& rest, const std::string& line) {
        if (rest.find_first_not_of(' ') != std::string::npos) usageError("unknown event: " + line);
    }

    std::string word(const std::string& rest, const std::string& line) {
        std::istringstream in(rest);
        std::string w, extra;
        if (!(in >> w) || (in >> extra)) unknown(line);
        return w;
    }

    // Callers can use the reference without a check: when no event is found, unknown() ends the
    // program instead of returning.
    const Event& eventOf(EventKind kind, const std::string& control, const std::string& line) {
        const Event* event = findEvent(kind, control);
        if (!event) unknown(line);
        return *event;
    }

    // A handler's exception becomes an "error:" line and the next event still runs, on whatever
    // state the handler had reached. Usage errors pass by, as they exit instead of throwing.
    template <typename F>
    void guarded(F&& operation) {
        try {
            operation();
        } catch (const std::exception& e) {
            say(std::string("error: ") + escaped(errorMessage(e)));
        }
    }

    // handler is a pointer to a member function, called on jeu_. Key presses go through keyPress
    // in type() instead, as they carry a key.
    void run(const Event& event) {
        guarded([&] { (jeu_.*event.handler)(); });
    }

    void stopIfRequested() {
        if (!jeu_.stopRequested) return;
        say("stopped");
        std::exit(0);
    }

    // Reachability as in the window: a control visible and enabled, in a panel on show, that no
    // panel above covers. The entry panel lies above everything in the play area, and the end
    // panel above the "Commencer" button and the answer panel.
    bool reachable(std::string_view name) const {
        const ControlEntry* entry = findControl(name);
        const Control* c = entry ? controlOf(jeu_.view, *entry) : nullptr;
        if (!c || !c->Visible || !c->Enabled) return false;
        const ViewState& v = jeu_.view;
        switch (entry->place) {
        case Place::EntryPanel: return v.Entree.Visible;
        case Place::EndPanel: return v.Fini.Visible && !v.Entree.Visible;
        case Place::PlayArea: return !v.Entree.Visible && !v.Fini.Visible;
        case Place::Window: return true;
        }
        return false;
    }

    // Typing follows the keyboard focus, so it reaches the answer box whenever that is enabled.
    void type(const std::string& text) {
        // Neither lookup is checked for null: the tables must keep a KeyPress event for Edit1 with
        // an Edit behind it. box refers into the view, so the handler's changes show at once.
        const Event& event = *findEvent(EventKind::KeyPress, "Edit1");
        Edit& box = *fieldAs<Edit>(jeu_.view, *findControl(event.control));
        for (const std::string& ch : characters(text)) {
            // Tested again for each character, because the handler of one key may disable the box;
            // the characters that follow are then dropped.
            if (!box.Enabled) continue;
            char32_t key = codePoint(ch);
            // guarded() would print the error without telling its caller; this flag keeps a key
            // whose handler raised out of the box.
            bool raised = false;
            try {
                (jeu_.*event.keyPress)(key);
            } catch (const std::exception& e) {
                say(std::string("error: ") + escaped(errorMessage(e)));
                raised = true;
            }
            if (raised || key == 0) continue;
            if (key == kBackspaceKey) {
                auto chars = characters(box.Text);
                if (!chars.empty()) chars.pop_back();
                box.Text.clear();
                for (auto& c : chars) box.Text += c;
            } else if (key >= 32 && key != 127 && characters(box.Text).size() < kAnswerLength) {
                // Enter (13) and other control characters reach the handler but add no text. The
                // limit counts characters, not bytes, so "é" takes one place.
                box.Text += ch;
            }
        }
    }

    // The whole text of a box the pupil can type in, as a paste would give it.
    void set(const std::string& control, const std::string& text, const std::string& line) {
        const ControlEntry* entry = findControl(control);
        if (!entry) unknown(line);
        ViewState& v = jeu_.view;
        if (Edit* box = fieldAs<Edit>(v, *entry)) {
            // Asked only once the type is known, so naming a control that takes no text is a
            // script error even while that control is hidden.
            if (!reachable(control)) return;
            // Edit1 keeps the same limit as in type(), but no key handler runs for a text set this
            // way.
            box->Text = box == &v.Edit1 ? firstCharacters(text, kAnswerLength) : text;
        } else if (Memo* memo = fieldAs<Memo>(v, *entry)) {
            if (!reachable(control)) return;
            memo->Lines.clear();
            // Without this return, an empty text would leave one empty line instead of none.
            if (text.empty()) return;
            std::size_t start = 0;
            for (;;) {
                // With "a", a line feed and "b", nl is 1 and "a" is stored; then start is 2, nl is
                // npos, and the rest, "b", is stored. A final line feed gives an empty last line.
                const std::size_t nl = text.find('\n', start);
                memo->Lines.push_back(text.substr(start, nl - start));
                if (nl == std::string::npos) break;
                start = nl + 1;
            }
        } else if (ComboBox* chooser = fieldAs<ComboBox>(v, *entry)) {
            if (!reachable(control)) return;
            // Stored before the Change event runs, so that its handler can read the new text.
            chooser->Text = text;
            run(eventOf(EventKind::Change, control, line));
        } else {
            unknown(line);
        }
    }

    void tick(const std::string& rest, const std::string& line) {
        std::istringstream in(rest);
        std::string timer, countText, extra;
        in >> timer >> countText;
        if (in >> extra) unknown(line);
        long count = 1;
        if (!countText.empty()) {
            char* end = nullptr;
            count = std::strtol(countText.c_str(), &end, 10);
            if (*end != '\0' || count < 0) unknown(line);
        }
        const Event& event = eventOf(EventKind::Timer, timer, line);
        // A reference into the view, not a copy: Enabled is read anew before each tick, so a
        // handler that switches its own timer off leaves the remaining ticks without effect.
        const Timer& record = *fieldAs<Timer>(jeu_.view, *findControl(event.control));
        for (long i = 0; i < count; ++i) {
            if (!record.Enabled) continue;
            run(event);
            if (jeu_.stopRequested) return;
        }
    }

    static void value(const std::string& name, const std::string& v) { say(name + "=" + escaped(v)); }
    static void value(const std::string& name, int v) { say(name + "=" + std::to_string(v)); }
    static void flag(const std::string& name, bool v) { say(name + "=" + (v ? "1" : "0")); }
    static void control(const std::string& name, const Control& c) {
        flag(name + ".Visible", c.Visible);
        flag(name + ".Enabled", c.Enabled);
    }
    static void colour(const std::string& name, const Rgb& c) {
        say(name + "=" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    // An absent value prints nothing after the "=", which keeps it apart from 0.
    static void optionalValue(const std::string& name, const std::optional<int>& v) {
        value(name, v ? std::to_string(*v) : std::string());
    }
    static void lines(const std::string& name, const std::vector<std::string>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            value(name + "[" + std::to_string(i) + "]", list[i]);
    }

    // Every property of a control of the view state, one name=value line each.
    static void properties(const std::string& name, const Window& w) {
        value(name + ".Caption", w.Caption);
        value(name + ".Left", w.Left);
        value(name + ".Top", w.Top);
        value(name + ".Width", w.Width);
        value(name + ".Height", w.Height);
    }
    // Also the fallback: a type derived directly from Control, without an overload of its own,
    // lands here and shows only Visible and Enabled.
    static void properties(const std::string& name, const Control& c) { control(name, c); }
    static void properties(const std::string& name, const Label& l) {
        control(name, l);
        value(name + ".Caption", l.Caption);
        value(name + ".Left", l.Left);
    }
    static void properties(const std::string& name, const Edit& e) {
        control(name, e);
        value(name + ".Text", e.Text);
        colour(name + ".Color", e.Color);
    }
    static void properties(const std::string& name, const Panel& p) {
        control(name, p);
        value(name + ".Caption", p.Caption);
    }
    static void properties(const std::string& name, const Image& i) {
        control(name, i);
        value(name + ".Picture", i.Picture);
    }
    static void properties(const std::string& name, const ComboBox& c) {
        control(name, c);
        value(name + ".Text", c.Text);
        lines(name + ".Items", c.Items);
    }
    static void properties(const std::string& name, const Memo& m) {
        control(name, m);
        lines(name + ".Lines", m.Lines);
    }
    static void properties(const std::string& name, const Gauge& g) {
        optionalValue(name + ".t", g.t);
        optionalValue(name + ".score", g.score);
    }
    static void properties(const std::string& name, const Timer& t) {
        flag(name + ".Enabled", t.Enabled);
        value(name + ".Interval", t.Interval);
    }

    // Prints the game state, then the controls in the order of kControls. It only reads the game,
    // though main() still calls retryHeld() after it.
    void show() {
        const GameState& s = jeu_.state;
        value("niveau", s.niveau);
        value("mini", s.mini);
        value("maxi", s.maxi);
        value("compteur", s.compteur);
        value("attente", s.attente);
        value("enregistre", s.enregistre);
        value("repondu", s.repondu);
        value("points", s.points);
        value("temps", s.temps);
        value("dernieres", intToStr(s.dernieres[0]) + "," + intToStr(s.dernieres[1]) + "," +
                               intToStr(s.dernieres[2]) + "," + intToStr(s.dernieres[3]));
        value("tirage", s.tirage);
        value("somme", s.somme);
        value("regards", s.regards);
        value("joueur", s.joueur);

        // entry.field is a variant of pointers to members of the view. The type of the one in use
        // chooses the properties() overload, so a field type that fits none of them does not
        // compile.
        for (const ControlEntry& entry : kControls)
            std::visit([&](auto member) { properties(std::string(entry.name), jeu_.view.*member); },
                       entry.field);
        say("---");
    }

    // Must stay declared before jeu_: members are built in this order, and the constructor hands
    // env_ to Jeu, which would otherwise receive an object not yet built.
    SimEnvironment env_;
    Jeu jeu_;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::uint32_t> seed;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            const std::string n = argv[++i];
            char* end = nullptr;
            // strtoull sets errno on failure but does not clear it on success, so an old value
            // would look like an overflow.
            errno = 0;
            const unsigned long long v = std::strtoull(n.c_str(), &end, 10);
            // An empty text needs its own test, since *end is '\0' there too. So does the sign:
            // strtoull takes a minus and wraps, turning "-18446744073709551615" into 1, which the
            // range test would let through.
            if (n.empty() || *end != '\0' || n[0] == '-' || errno != 0 || v > UINT32_MAX)
                usageError("--seed takes a whole number from 0 to 4294967295");
            seed = static_cast<std::uint32_t>(v);
        } else {
            usageError("usage: calquino-sim [--seed N]");
        }
    }

    Driver driver(seed);
    driver.start();
    std::string line;
    // The end of the input ends the run with status 0, without a Close event or the "stopped"
    // line.
    while (std::getline(std::cin, line)) {
        // A file with Windows line ends can leave a '\r' here, which would otherwise become part
        // of the text of "type" or "set".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        driver.handle(line);
        driver.retryHeld();
    }
    return 0;
}
