#pragma once
// What the tests of the game rules share: a game in its own empty working folder, created as the
// program creates it, and a few moves of the pupil.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/errors.h"
#include "game/jeu.h"
#include "records/disk.h"
#include "tests/fake_environment.h"

namespace calquino::testing {

// A new empty folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "calquino-game-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline constexpr char kTitleOnly[] = "*_*\r\n3\r\nTes résultats :\r\n";

class GameTest : public ::testing::Test {
protected:
    GameTest() { jeu.FormCreate(); }

    FakeEnvironment env;
    TempFolder base;
    Jeu jeu{env, systemDisk(), base.path()};

    // The ready screen and then "Commencer" at the given level.
    void startPlay(std::int32_t level) {
        jeu.state.niveau = level;
        jeu.jouer();
        jeu.commenceClick();
    }

    // Types the text and confirms it with Enter.
    void confirm(const std::string& text) {
        jeu.view.Edit1.Text = text;
        char32_t enter = 13;
        jeu.Edit1KeyPress(enter);
    }
    void answerRight() { confirm(std::to_string(jeu.state.somme)); }
    void answerWrong() { confirm(std::to_string(jeu.state.somme % 9 + 1)); }  // sums are 1..9

    void pauseTicks(int n) {
        for (int i = 0; i < n; ++i) jeu.Timer3Timer();
    }
    void clockTicks(int n) {
        for (int i = 0; i < n; ++i) jeu.Timer2Timer();
    }

    std::filesystem::path playerPath(const std::string& name) const {
        return std::filesystem::path(jeu.state.dossier + name);
    }
    void writePlayer(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(jeu.state.dossier);
        std::ofstream out(playerPath(name), std::ios::binary);
        out << bytes;
    }
    std::string playerBytes(const std::string& name) const {
        std::ifstream in(playerPath(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The pupil picks the name in the chooser.
    void choosePlayer(const std::string& name) {
        jeu.view.ComboBox1.Text = name;
        jeu.ComboBox1Change();
    }
};

}  // namespace calquino::testing
