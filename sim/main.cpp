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

#include "game/errors.h"
#include "game/jeu.h"
#include "game/random_source.h"
#include "game/whole_number.h"
#include "records/date_text.h"
#include "records/disk.h"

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

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class SimEnvironment : public Environment {
public:
    explicit SimEnvironment(std::optional<std::uint32_t> seed) : seed_(seed) {}

    void message(const std::string& title, const std::string& text) override {
        say("message: " + escaped(title) + ": " + escaped(text));
    }
    void showMessage(const std::string& text) override { message(kApplicationTitle, text); }
    void focus(const std::string&) override {}

    int label4Width(const std::string& caption) override { return estimatedLabel4Width(caption); }
    void randomize(std::uint32_t seed) override { source_.seed(seed); }
    int random(int n) override { return source_.next(n); }
    std::uint32_t tickCount() override {
        if (seed_) return *seed_;
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    std::string dateText() override { return shortDateText(); }
    ScreenSize screenSize() override { return {1280, 1024}; }

private:
    std::optional<std::uint32_t> seed_;
    RandomSource source_;
};

[[noreturn]] void usageError(const std::string& what) {
    std::cerr << "calquino-sim: " << what << "\n";
    std::exit(2);
}

// Decodes \r, \n, \b, \t and \\ ; any other backslash stays as it is.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            switch (text[i + 1]) {
                case 'r': out += '\r'; ++i; continue;
                case 'n': out += '\n'; ++i; continue;
                case 'b': out += '\b'; ++i; continue;
                case 't': out += '\t'; ++i; continue;
                case '\\': out += '\\'; ++i; continue;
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
        std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + len > text.size()) len = text.size() - i;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

char32_t codePoint(const std::string& ch) {
    const unsigned char lead = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return lead;
    char32_t cp = lead & (ch.size() == 2 ? 0x1F : ch.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < ch.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
    return cp;
}

std::string firstCharacters(const std::string& text, std::size_t count) {
    std::string out;
    auto chars = characters(text);
    for (std::size_t i = 0; i < chars.size() && i < count; ++i) out += chars[i];
    return out;
}

class Driver {
public:
    explicit Driver(std::optional<std::uint32_t> seed) : env_(seed), jeu_(env_, systemDisk()) {}

    void start() {
        guarded([&] { jeu_.FormCreate(); });
        jeu_.firstShow();
        stopIfRequested();
    }

    void handle(const std::string& line) {
        std::string verb, arg;
        std::istringstream in(line);
        in >> verb;
        const std::size_t afterVerb = line.find(verb) + verb.size();
        std::string rest = afterVerb < line.size() ? line.substr(afterVerb + 1) : "";

        if (verb == "show") {
            expectNoMore(rest, line);
            show();
        } else if (verb == "close") {
            expectNoMore(rest, line);
            guarded([&] { jeu_.FormClose(); });
        } else if (verb == "click") {
            click(word(rest, line), line);
        } else if (verb == "menu") {
            menu(word(rest, line), line);
        } else if (verb == "type") {
            type(unescape(rest));
        } else if (verb == "set") {
            const std::size_t space = rest.find(' ');
            const std::string control = rest.substr(0, space);
            const std::string text = space == std::string::npos ? "" : rest.substr(space + 1);
            set(control, unescape(text), line);
        } else if (verb == "dblclick") {
            if (word(rest, line) != "Edit2") unknown(line);
            if (onEntree(jeu_.view.Edit2)) guarded([&] { jeu_.Edit2DblClick(); });
        } else if (verb == "enter" || verb == "leave") {
            pointer(verb == "enter", word(rest, line), line);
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

    template <typename F>
    void guarded(F&& operation) {
        try {
            operation();
        } catch (const std::exception& e) {
            say(std::string("error: ") + escaped(errorMessage(e)));
        }
    }

    void stopIfRequested() {
        if (!jeu_.stopRequested) return;
        say("stopped");
        std::exit(0);
    }

    // Reachability as in the window: the entry panel lies above everything in the play area, and
    // the end panel above the "Commencer" button and the answer panel.
    bool usable(const Control& c) const { return c.Visible && c.Enabled; }
    bool onEntree(const Control& c) const { return jeu_.view.Entree.Visible && usable(c); }
    bool onFini(const Control& c) const {
        return jeu_.view.Fini.Visible && !jeu_.view.Entree.Visible && usable(c);
    }
    bool inPlayArea(const Control& c) const {
        return !jeu_.view.Entree.Visible && !jeu_.view.Fini.Visible && usable(c);
    }

    void click(const std::string& control, const std::string& line) {
        ViewState& v = jeu_.view;
        if (control == "BitBtn1") {
            if (onEntree(v.BitBtn1)) guarded([&] { jeu_.BitBtn1Click(); });
        } else if (control == "Button5") {
            if (onEntree(v.Button5)) guarded([&] { jeu_.Button5Click(); });
        } else if (control == "BitBtn2") {
            if (onFini(v.BitBtn2)) guarded([&] { jeu_.BitBtn2Click(); });
        } else if (control == "BitBtn3") {
            if (onFini(v.BitBtn3)) guarded([&] { jeu_.BitBtn3Click(); });
        } else if (control == "BitBtn4") {
            if (onFini(v.BitBtn4)) guarded([&] { jeu_.BitBtn4Click(); });
        } else if (control == "BitBtn5") {
            if (inPlayArea(v.BitBtn5)) guarded([&] { jeu_.BitBtn5Click(); });
        } else if (control == "commence") {
            if (inPlayArea(v.commence)) guarded([&] { jeu_.commenceClick(); });
        } else {
            unknown(line);
        }
    }

    void menu(const std::string& item, const std::string& line) {
        if (item == "MenuItem2") guarded([&] { jeu_.MenuItem2Click(); });
        else if (item == "MenuItem4") guarded([&] { jeu_.MenuItem4Click(); });
        else if (item == "MenuItem5") guarded([&] { jeu_.MenuItem5Click(); });
        else if (item == "MenuItem6") guarded([&] { jeu_.MenuItem6Click(); });
        else if (item == "MenuItem8") guarded([&] { jeu_.MenuItem8Click(); });
        else if (item == "MenuItem9") guarded([&] { jeu_.MenuItem9Click(); });
        else unknown(line);
    }

    // Typing follows the keyboard focus, so it reaches the answer box whenever that is enabled.
    void type(const std::string& text) {
        Edit& box = jeu_.view.Edit1;
        for (const std::string& ch : characters(text)) {
            if (!box.Enabled) continue;
            char32_t key = codePoint(ch);
            bool raised = false;
            try {
                jeu_.Edit1KeyPress(key);
            } catch (const std::exception& e) {
                say(std::string("error: ") + escaped(errorMessage(e)));
                raised = true;
            }
            if (raised || key == 0) continue;
            if (key == 8) {
                auto chars = characters(box.Text);
                if (!chars.empty()) chars.pop_back();
                box.Text.clear();
                for (auto& c : chars) box.Text += c;
            } else if (key >= 32 && key != 127 && characters(box.Text).size() < 3) {
                box.Text += ch;
            }
        }
    }

    void set(const std::string& control, const std::string& text, const std::string& line) {
        ViewState& v = jeu_.view;
        if (control == "Edit1") {
            if (inPlayArea(v.Edit1)) v.Edit1.Text = firstCharacters(text, 3);
        } else if (control == "Edit2") {
            if (onEntree(v.Edit2)) v.Edit2.Text = text;
        } else if (control == "Memo1") {
            if (!onEntree(v.Memo1)) return;
            v.Memo1.Lines.clear();
            if (text.empty()) return;
            std::size_t start = 0;
            for (;;) {
                const std::size_t nl = text.find('\n', start);
                v.Memo1.Lines.push_back(text.substr(start, nl - start));
                if (nl == std::string::npos) break;
                start = nl + 1;
            }
        } else if (control == "ComboBox1") {
            if (!onEntree(v.ComboBox1)) return;
            v.ComboBox1.Text = text;
            guarded([&] { jeu_.ComboBox1Change(); });
        } else {
            unknown(line);
        }
    }

    void pointer(bool entering, const std::string& image, const std::string& line) {
        if (image != "Image3" && image != "Image4") unknown(line);
        if (jeu_.view.Entree.Visible) return;
        guarded([&] {
            if (image == "Image3") entering ? jeu_.Image3MouseEnter() : jeu_.Image3MouseLeave();
            else entering ? jeu_.Image4MouseEnter() : jeu_.Image4MouseLeave();
        });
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
        Timer* t = timer == "Timer1" ? &jeu_.view.Timer1
                 : timer == "Timer2" ? &jeu_.view.Timer2
                 : timer == "Timer3" ? &jeu_.view.Timer3 : nullptr;
        if (!t) unknown(line);
        for (long i = 0; i < count; ++i) {
            if (!t->Enabled) continue;
            guarded([&] {
                if (t == &jeu_.view.Timer1) jeu_.Timer1Timer();
                else if (t == &jeu_.view.Timer2) jeu_.Timer2Timer();
                else jeu_.Timer3Timer();
            });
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
    static void timerLines(const std::string& name, const Timer& t) {
        flag(name + ".Enabled", t.Enabled);
        value(name + ".Interval", t.Interval);
    }
    static void optionalValue(const std::string& name, const std::optional<int>& v) {
        value(name, v ? std::to_string(*v) : std::string());
    }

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

        const ViewState& v = jeu_.view;
        value("Form1.Caption", v.Form1.Caption);
        value("Form1.Left", v.Form1.Left);
        value("Form1.Top", v.Form1.Top);
        value("Form1.Width", v.Form1.Width);
        value("Form1.Height", v.Form1.Height);
        for (auto [name, label] : {std::pair{"Label2", &v.Label2}, {"Label3", &v.Label3},
                                   {"Label6", &v.Label6}, {"Label4", &v.Label4}, {"Label5", &v.Label5}}) {
            control(name, *label);
            value(std::string(name) + ".Caption", label->Caption);
            value(std::string(name) + ".Left", label->Left);
        }
        for (auto [name, image] : {std::pair{"Image1", &v.Image1}, {"Image2", &v.Image2},
                                   {"Image3", &v.Image3}, {"Image4", &v.Image4}}) {
            control(name, *image);
            value(std::string(name) + ".Picture", image->Picture);
        }
        control("Edit1", v.Edit1);
        value("Edit1.Text", v.Edit1.Text);
        colour("Edit1.Color", v.Edit1.Color);
        control("BitBtn5", v.BitBtn5);
        control("commence", v.commence);
        optionalValue("gauge.t", v.gauge.t);
        optionalValue("gauge.score", v.gauge.score);
        control("Fini", v.Fini);
        value("Fini.Caption", v.Fini.Caption);
        control("BitBtn2", v.BitBtn2);
        control("BitBtn3", v.BitBtn3);
        control("BitBtn4", v.BitBtn4);
        control("Entree", v.Entree);
        value("Entree.Caption", v.Entree.Caption);
        control("ComboBox1", v.ComboBox1);
        value("ComboBox1.Text", v.ComboBox1.Text);
        for (std::size_t i = 0; i < v.ComboBox1.Items.size(); ++i)
            value("ComboBox1.Items[" + std::to_string(i) + "]", v.ComboBox1.Items[i]);
        control("Memo1", v.Memo1);
        for (std::size_t i = 0; i < v.Memo1.Lines.size(); ++i)
            value("Memo1.Lines[" + std::to_string(i) + "]", v.Memo1.Lines[i]);
        control("BitBtn1", v.BitBtn1);
        control("Edit2", v.Edit2);
        value("Edit2.Text", v.Edit2.Text);
        colour("Edit2.Color", v.Edit2.Color);
        control("Button5", v.Button5);
        timerLines("Timer1", v.Timer1);
        timerLines("Timer2", v.Timer2);
        timerLines("Timer3", v.Timer3);
        say("---");
    }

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
            errno = 0;
            const unsigned long long v = std::strtoull(n.c_str(), &end, 10);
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
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        driver.handle(line);
    }
    return 0;
}
