// The game in a window, drawn offscreen: its console carries warnings and errors only, unless
// --verbose asks for every line; the log file always has every line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct WindowRun {
    std::string console, file;
};

WindowRun playInAWindow(const std::string& flags, const std::string& prefsContent = "") {
    const fs::path dir = fs::temp_directory_path() / ("citybus-console-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!prefsContent.empty()) std::ofstream(dir / "prefs.db") << prefsContent;
    // The offscreen driver opens a real window with no X server; the display only has to be
    // named for the program to choose a window over the headless tour.
    const std::string cmd = "env SDL_VIDEODRIVER=offscreen DISPLAY=:citybus-test SDL_AUDIODRIVER=dummy "
                            "ASAN_OPTIONS=detect_leaks=0 XDG_STATE_HOME=" + dir.string() + " " + CITYBUS_BIN +
                            " --prefs " + (dir / "prefs.db").string() + " --duration 1.5 " + flags + " 2>/dev/null";
    WindowRun r;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.console += buf;
    pclose(p);
    std::ifstream log(dir / "citybus" / "citybus.log");
    std::stringstream s;
    s << log.rdbuf();
    r.file = s.str();
    fs::remove_all(dir);
    return r;
}

bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

TEST(ConsoleLog, AWindowShowsWarningsOnlyAndTheFileEveryLine) {
    const WindowRun quiet = playInAWindow("");
    if (!has(quiet.file, "Drawing ")) GTEST_SKIP() << "no window could be drawn here:\n" << quiet.file;
    // "Drawing" and "Played" are information lines every windowed run writes, however slow.
    EXPECT_EQ(quiet.console, "") << "information lines on the console";
    EXPECT_TRUE(has(quiet.file, "Played ")) << quiet.file;

    // A damaged preferences file is worth telling the player about.
    const WindowRun damaged = playInAWindow("", "not a database at all");
    EXPECT_TRUE(has(damaged.console, "was damaged")) << damaged.console;
    EXPECT_FALSE(has(damaged.console, "Drawing ")) << damaged.console;

    const WindowRun verbose = playInAWindow("--verbose");
    EXPECT_TRUE(has(verbose.console, "Drawing ")) << verbose.console;
    EXPECT_TRUE(has(verbose.console, "Played ")) << verbose.console;
}

}  // namespace
