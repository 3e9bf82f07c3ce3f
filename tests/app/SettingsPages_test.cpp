// The Graphics and Accessibility pages as a player uses them, in the main menu and in the
// pause panel, and what they chose after the game is closed and started again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Writes the script to dir/name, runs the game on it without a window and returns the game's exit
// code, or -1 if the shell did not end normally. Output and errors go to name.out beside the
// script, for the failure message.
int runGame(const fs::path& prefs, const fs::path& dir, const std::string& name, const std::string& script) {
    const fs::path file = dir / name;
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(file) << script;
    // The dummy audio driver lets the game run on machines without a sound device. The quotes keep
    // paths with spaces in one piece.
    const std::string cmd = "SDL_AUDIODRIVER=dummy " + std::string(CITYBUS_BIN) + " --headless --prefs '" +
                            prefs.string() + "' --script '" + file.string() + "' > '" + (dir / (name + ".out")).string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Stream buffer iterators keep blanks and line ends as they are. A file that cannot be opened
// gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(SettingsPages, ChoicesMadeOnThePagesAreStoredAndShownAfterARestart) {
    std::string tmpl = (fs::temp_directory_path() / "citybus-pages-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so it needs writable memory, and tmpl holds
    // the real folder name only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl, prefs = dir / "p.db";
    const std::string menu = "MenuCanvas/MainMenu/SettingsPanel/Card/";
    // The number at the end of a button's name is its place, not the stored value: Shadows0 stores
    // 1, DrawDistance1 stores 80, FrameRate1 stores 30 and Resolution0 stores 50. The first half
    // uses the main menu's pages, the second half those of the pause panel in a level.
    const std::string first =
        "prefs set-int FirstTime 1\n"
        "scene 1\n"
        "run 1\n"
        "click MenuCanvas/MainMenu/Links/SettingsButton\n"
        "click " + menu + "Tabs/GraphicsTab\n"
        "click " + menu + "Pages/Graphics/Shadows0\n"
        "click " + menu + "Pages/Graphics/DrawDistance1\n"
        "click " + menu + "Tabs/AccessibilityTab\n"
        "click " + menu + "Pages/Accessibility/InterfaceSizeUp\n"
        "click " + menu + "Pages/Accessibility/InterfaceSizeUp\n"
        "click " + menu + "Pages/Accessibility/SteadyCamera1\n"
        "expect pref ShadowQuality == 1\n"
        "expect pref DrawDistance == 80\n"
        "expect pref InterfaceScale == 120\n"
        "prefs set-int TotalCash 500\n"
        "scene 2\n"
        "run 1.5\n"
        "click StartObjectivePanel/Card/OkButton\n"
        "run 1\n"
        "click HUD/PauseButton\n"
        "click PausePanel/Card/GraphicsButton\n"
        "click GraphicsPanel/Card/FrameRate1\n"
        "click GraphicsPanel/Card/Resolution0\n"
        "click GraphicsPanel/Card/CloseButton\n"
        "click PausePanel/Card/AccessibilityButton\n"
        "click AccessibilityPanel/Card/ColourBlind1\n"
        "click AccessibilityPanel/Card/Captions1\n"
        "expect pref FrameRateCap == 30\n"
        "expect pref ResolutionScale == 50\n";
    ASSERT_EQ(runGame(prefs, dir, "first.scn", first), 0) << readAll(dir / "first.scn.out");

    // A new process on the same files: the store kept every choice, and the pages show them.
    const std::string second =
        "expect pref ShadowQuality == 1\n"
        "expect pref DrawDistance == 80\n"
        "expect pref InterfaceScale == 120\n"
        "expect pref ReducedMotion == 1\n"
        "expect pref FrameRateCap == 30\n"
        "expect pref ResolutionScale == 50\n"
        "expect pref ColourBlindPalette == 1\n"
        "expect pref SoundCaptions == 1\n"
        "scene 1\n"
        "run 1\n"
        "click MenuCanvas/MainMenu/Links/SettingsButton\n"
        "click " + menu + "Tabs/GraphicsTab\n"
        "expect active " + menu + "Pages/Graphics/Shadows0/Selected true\n"
        "expect active " + menu + "Pages/Graphics/FrameRate1/Selected true\n"
        "expect active " + menu + "Pages/Graphics/Resolution0/Selected true\n"
        "expect active " + menu + "Pages/Graphics/Resolution2/Selected false\n"
        "click " + menu + "Tabs/AccessibilityTab\n"
        "expect active " + menu + "Pages/Accessibility/ColourBlind1/Selected true\n"
        "expect active " + menu + "Pages/Accessibility/Captions1/Selected true\n"
        "expect text " + menu + "Pages/Accessibility/InterfaceSizeValue \"120 %\"\n";
    // EXPECT rather than ASSERT, so that a failure here still reaches the removal of the folder
    // below.
    EXPECT_EQ(runGame(prefs, dir, "second.scn", second), 0) << readAll(dir / "second.scn.out");
    // Settings went to their own file, beside the progress.
    EXPECT_TRUE(fs::exists(dir / "p.settings.db"));
    fs::remove_all(dir);
}
