// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless driver calquino-sim, run as a real process in an empty working folder: its event
// language, its answers, its exit codes, and whole scenarios played through it.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SimRun {
    std::string out;
    std::string err;
    int exitCode = -1;

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    // The name=value lines of the last `show`.
    std::map<std::string, std::string> lastShow() const {
        std::map<std::string, std::string> values;
        auto all = lines();
        std::size_t end = all.size();
        while (end > 0 && all[end - 1] != "---") --end;
        if (end == 0) return values;
        std::size_t begin = end - 1;
        while (begin > 0 && all[begin - 1] != "---" && all[begin - 1].find('=') != std::string::npos)
            --begin;
        for (std::size_t i = begin; i + 1 < end; ++i) {
            auto eq = all[i].find('=');
            values[all[i].substr(0, eq)] = all[i].substr(eq + 1);
        }
        return values;
    }

    bool said(const std::string& line) const {
        for (auto& l : lines())
            if (l == line) return true;
        return false;
    }
};

std::string slurp(const fs::path& p, std::ios::openmode mode = std::ios::binary) {
    std::ifstream in(p, mode);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() / ("calquino-sim-" + std::to_string(std::random_device()()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each run starts in an empty working folder, so a script can be replayed longer and longer.
    SimRun sim(const std::string& input, const std::string& args = "--seed 7") {
        fs::remove_all(dir / "Eleves");
        if (prepare) prepare();
        { std::ofstream(dir / "in.txt", std::ios::binary) << input; }
        SimRun run;
#ifdef _WIN32
        // through cmd; the driver writes its lines as text, CR LF on Windows, read back as text
        const std::string cmd = "cd /d \"" + dir.string() + "\" && \"" + sim_.string() + "\" " + args +
                                " < in.txt > out.txt 2> err.txt";
        run.exitCode = std::system(cmd.c_str());
        run.out = slurp(dir / "out.txt", std::ios::in);
        run.err = slurp(dir / "err.txt", std::ios::in);
#else
        const std::string cmd = "cd '" + dir.string() + "' && LC_ALL=C '" + sim_.string() + "' " + args +
                                " < in.txt > out.txt 2> err.txt";
        const int status = std::system(cmd.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = slurp(dir / "out.txt");
        run.err = slurp(dir / "err.txt");
#endif
        return run;
    }

    std::string playerFile(const std::string& name) {
        return slurp(dir / "Eleves" / "KEMU1" / name);
    }

    fs::path dir;
    const fs::path sim_ = fs::absolute(CALQUINO_SIM);  // (on Windows with its drive)
    std::function<void()> prepare;  // runs in the emptied working folder before each run
};

// The driver's contract with programs reading it: exit codes, `show`'s frame, stop.
TEST_F(SimTest, AnswersAndExitCodes) {
    SimRun empty = sim("");
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_TRUE(fs::is_directory(dir / "Eleves" / "KEMU1")) << "start-up prepares the player folder";

    SimRun shown = sim("# a comment\n\nshow\n");
    EXPECT_EQ(shown.exitCode, 0);
    auto v = shown.lastShow();
    EXPECT_EQ(v["joueur"], "null");
    EXPECT_EQ(v["niveau"], "1");
    EXPECT_EQ(v["dernieres"], "0,0,0,0");
    EXPECT_EQ(v["ComboBox1.Text"], "Qui joue ?");
    EXPECT_EQ(v["Entree.Visible"], "1");
    EXPECT_EQ(v["BitBtn1.Enabled"], "0");
    EXPECT_EQ(v["Edit1.Color"], "255,255,255");
    EXPECT_EQ(v["Image1.Picture"], "5");
    EXPECT_EQ(v["Image3.Picture"], "vide");
    EXPECT_EQ(v["Form1.Caption"], "Calquino.");
    EXPECT_EQ(v["Form1.Left"], "214") << "centred on the driver's 1280 x 1024 screen";
    EXPECT_EQ(v["Form1.Top"], "175");
    EXPECT_EQ(v["Label5.Caption"],
              "Nombre de niveaux disponibles : 8 \\r Passage au niveau suivant : 10 points minimum.");
    EXPECT_EQ(v["Timer1.Enabled"], "1");
    EXPECT_EQ(v["Timer1.Interval"], "456");
    for (const char* property :
         {"Fini.Caption", "Entree.Caption", "Edit2.Color", "gauge.t", "Timer3.Interval"})
        EXPECT_EQ(v.count(property), 1u) << property << " is in the view state, so `show` prints it";
    EXPECT_EQ(shown.lines().back(), "---");

    SimRun unknown = sim("show\nfly away\nshow\n");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("fly away"), std::string::npos);
    auto lines = unknown.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "---"), 1) << "stops at the unknown event";

    for (const char* bad : {"click Nothing\n", "menu MenuItem3\n", "tick Timer4\n", "enter Image1\n",
                            "tick Timer1 x\n", "dblclick Edit1\n", "set Label1 x\n"}) {
        EXPECT_EQ(sim(bad).exitCode, 2) << bad;
    }
    EXPECT_EQ(sim("", "--seed -1").exitCode, 2);
    EXPECT_EQ(sim("", "--verbose").exitCode, 2);

    SimRun quit = sim("menu MenuItem4\nshow\n");
    EXPECT_EQ(quit.exitCode, 0);
    EXPECT_EQ(quit.out, "stopped\n");
}

// As in the window, a control under the entry panel or the end panel cannot be clicked, and a
// timer that is off does not tick.
TEST_F(SimTest, OnlyReachableControlsAct) {
    SimRun run =
        sim("click commence\n"  // hidden
            "click BitBtn5\n"   // under the entry panel and disabled
            "click BitBtn2\n"   // the end panel is hidden
            "click BitBtn4\n"   // so is its "Quitter"
            "enter Image3\n"    // covered by the entry panel
            "tick Timer2 5\n"   // the play clock is off
            "type 12\n"         // the answer box is disabled
            "set Edit1 9\n"
            "show\n");
    EXPECT_EQ(run.exitCode, 0);
    auto v = run.lastShow();
    EXPECT_EQ(v["regards"], "0");
    EXPECT_EQ(v["temps"], "0");
    EXPECT_EQ(v["Edit1.Text"], "0");
    EXPECT_EQ(v["commence.Visible"], "0");
}

// A pupil registers, plays a whole period and quits from the menu; the file holds the dated line.
TEST_F(SimTest, RegisterPlayAndQuitSavesTheDatedLine) {
    std::string script =
        "dblclick Edit2\n"
        "set Edit2 Lou\n"
        "click Button5\n"
        "click BitBtn1\n"
        "click commence\n"
        "show\n";
    SimRun ready = sim(script);
    auto v = ready.lastShow();
    ASSERT_EQ(v["joueur"], "Lou");
    ASSERT_EQ(v["Timer2.Enabled"], "1");
    const std::string sum = v["somme"];

    // answer right twice (with the pause in between), then peek three times and answer right
    script += "type " + sum + "\\r\nshow\ntick Timer3 7\nshow\n";
    SimRun scored = sim(script);
    v = scored.lastShow();
    EXPECT_EQ(v["points"], "1");
    EXPECT_EQ(v["gauge.score"], "1");
    EXPECT_EQ(v["repondu"], "0") << "the seventh pause tick draws the next problem";
    EXPECT_EQ(v["Edit1.Text"], "");

    script += "tick Timer2 99\nshow\n";
    SimRun late = sim(script);
    EXPECT_EQ(late.lastShow()["temps"], "99");
    EXPECT_FALSE(late.said("message: Bravo !: C'est fini pour cette fois."));

    script += "tick Timer2\nshow\n";
    SimRun ended = sim(script);
    EXPECT_TRUE(ended.said("message: Bravo !: C'est fini pour cette fois."));
    v = ended.lastShow();
    EXPECT_EQ(v["Fini.Visible"], "1");
    EXPECT_EQ(v["Label4.Caption"], "Pas assez de points.\\rTu restes au niveau 1.");
    EXPECT_EQ(v["gauge.t"], "100");

    const std::string file = playerFile("Lou");
    EXPECT_EQ(file.rfind("*_*\r\n1\r\nTes résultats :\r\n", 0), 0u) << file;
    EXPECT_NE(file.find(" -> Niveau 1 : 1 points.\r\n"), std::string::npos) << file;

    // the end screen's "Quitter" stops without saving again
    script += "click BitBtn4\nshow\n";
    SimRun quit = sim(script);
    EXPECT_EQ(quit.lines().back(), "stopped");
    EXPECT_EQ(playerFile("Lou"), file);
}

// Typing goes through the key filter: letters are dropped, backspace removes, the box holds 3
// characters, Enter confirms; "3." is the conversion error and the problem stays open.
TEST_F(SimTest, TypingThroughTheKeyFilter) {
    const std::string start = "set Edit2 Lou\nclick Button5\nclick BitBtn1\nclick commence\n";
    SimRun typed = sim(start + "type a1b2c34\\b5\nshow\n");
    EXPECT_EQ(typed.lastShow()["Edit1.Text"], "125");

    SimRun error = sim(start + "type 3.\\r\nshow\n");
    EXPECT_TRUE(error.said("error: \"3.\" is an invalid integer"));
    auto v = error.lastShow();
    EXPECT_EQ(v["repondu"], "0");
    EXPECT_EQ(v["Edit1.Text"], "3.");
    EXPECT_EQ(v["Edit1.Enabled"], "1");
    EXPECT_EQ(v["Image3.Picture"], "vide");

    SimRun nothing = sim(start + "set Edit1 \nclick BitBtn5\n");
    EXPECT_TRUE(nothing.said("message: calquino: Tu n'as rien écrit"));
}

}  // namespace

// Every judged answer is one line of the pupil's detail file beside the player folder, with what
// the driver's own clock says; the player file is not touched by it.
TEST_F(SimTest, EveryJudgedAnswerIsOneLineOfTheDetailFile) {
    std::string script =
        "dblclick Edit2\nset Edit2 Lou\nclick Button5\nclick BitBtn1\nclick commence\nshow\n";
    auto v = sim(script).lastShow();
    const std::string sum1 = v["somme"], problem1 = v["Label6.Caption"];
    ASSERT_FALSE(sum1.empty());
    // right without a peek, Enter again during the pause, then the next problem
    script += "type " + sum1 + "\\r\ntype \\r\nclick BitBtn5\ntick Timer3 7\nshow\n";
    v = sim(script).lastShow();
    const std::string sum2 = v["somme"], problem2 = v["Label6.Caption"];
    const std::string wrong = std::to_string(std::stoi(sum2) % 9 + 1);
    // wrong after three peeks
    script +=
        "enter Image3\nleave Image3\nenter Image4\nleave Image4\nenter Image3\ntype 0" + wrong + "\\r\n";
    SimRun played = sim(script);
    EXPECT_EQ(played.err, "");
    EXPECT_EQ(playerFile("Lou"), "*_*\r\n1\r\nTes résultats :\r\n");

    const std::string details = slurp(dir / "Eleves" / "Details" / "Lou.tsv");
    std::istringstream in(details);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << details;
    EXPECT_EQ(lines[0], "date\tniveau\ta\tb\treponse\tjuste\tregards\tsecondes");
    const auto terms = [](const std::string& problem) {
        return problem.substr(0, problem.find('+')) + "\t" + problem.substr(problem.find('+') + 1);
    };
    const std::regex dateAndSeconds(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\t(.*)\t\d+\.\d)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[1], m, dateAndSeconds)) << lines[1];
    EXPECT_EQ(m[1].str(), "1\t" + terms(problem1) + "\t" + sum1 + "\t1\t0");
    ASSERT_TRUE(std::regex_match(lines[2], m, dateAndSeconds)) << lines[2];
    EXPECT_EQ(m[1].str(), "1\t" + terms(problem2) + "\t0" + wrong + "\t0\t3");
    EXPECT_EQ(details.back(), '\n');

    // A detail folder that cannot be written: one line on standard error, the play goes on and the
    // period's points are saved. (A read-only folder stops neither root nor anyone on Windows, so
    // there a plain file takes the folder's name.)
#ifdef _WIN32
    const bool root = true;
#else
    const bool root = ::geteuid() == 0;
#endif
    prepare = [&] {
        fs::create_directories(dir / "Eleves");
        if (root) {
            std::ofstream(dir / "Eleves" / "Details") << "x";
        } else {
            fs::create_directories(dir / "Eleves" / "Details");
            fs::permissions(dir / "Eleves" / "Details", fs::perms::owner_read | fs::perms::owner_exec);
        }
    };
    script += "tick Timer3 7\ntick Timer2 100\nshow\n";
    SimRun failed = sim(script);
    fs::permissions(dir / "Eleves" / "Details", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(failed.err, "calquino : le détail des réponses ne peut pas être écrit dans « " +
                              fs::path("./Eleves/Details/Lou.tsv").make_preferred().string() +
                              " » : " + (root ? "Invalid filename" : "Access denied") +
                              " ; il est gardé et sera écrit plus tard\n");
    EXPECT_FALSE(failed.said("error: Access denied"));
    EXPECT_EQ(failed.lastShow()["Fini.Visible"], "1");
    EXPECT_NE(playerFile("Lou").find(" -> Niveau 1 : 1 points.\r\n"), std::string::npos)
        << playerFile("Lou");
}
