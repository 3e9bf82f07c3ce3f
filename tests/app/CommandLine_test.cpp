/*
 * Checks the command line on two levels. parse() is called directly for accepted values, defaults
 * and refusals, while the built program is run through the shell for its exit codes and for what
 * it leaves in the preferences file. A refused argument must end the program with code 2, and a
 * declined reset with code 1.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

using cb::CommandLine;

TEST(CommandLine, WindowFlagsAreReadAndBadValuesRefused) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--window", "800x600", "--fullscreen", "--fps", "30"}, cl, error)) << error;
    EXPECT_EQ(cl.windowWidth, 800);
    EXPECT_EQ(cl.windowHeight, 600);
    EXPECT_TRUE(cl.fullscreen);
    EXPECT_EQ(cl.fpsCap, 30);
    EXPECT_TRUE(cl.windowSizeGiven);

    CommandLine defaults;
    ASSERT_TRUE(CommandLine::parse({}, defaults, error));
    EXPECT_EQ(defaults.windowWidth, 1280);
    EXPECT_EQ(defaults.windowHeight, 720);
    // The size alone cannot tell a default from an explicit 1280x720, so this flag records whether
    // --window was given.
    EXPECT_FALSE(defaults.windowSizeGiven);
    // Zero is what remains when --fps is absent. As "--fps 0" is refused below, it cannot be asked
    // for explicitly.
    EXPECT_EQ(defaults.fpsCap, 0);

    // Covers missing values, half sizes, stray characters and fractions, as well as well-formed
    // numbers out of range, such as 32x32, 80000x600 and 1001 frames a second.
    const std::vector<std::vector<std::string>> refused = {
        {"--window"},          {"--window", "800"},       {"--window", "800x"},  {"--window", "x600"},
        {"--window", "0x0"},   {"--window", "32x32"},     {"--window", "80000x600"},
        {"--window", "8a0x600"}, {"--window", "-800x600"}, {"--fps"},            {"--fps", "0"},
        {"--fps", "-5"},       {"--fps", "1001"},         {"--fps", "60.5"},     {"--fps", "fast"},
        {"--fullscreen=yes"},
    };
    for (const auto& args : refused) {
        CommandLine c;
        // A fresh string per case, so a message left by an earlier refusal cannot satisfy the
        // check below.
        std::string e;
        EXPECT_FALSE(CommandLine::parse(args, c, e)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(e.empty());
    }
}

TEST(CommandLine, TheProgramExitsWithTwoOnABadWindowSize) {
    const std::string cmd = std::string(CITYBUS_BIN) + " --window 12by9 >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The terminal's question is answered from standard input; an answer other than yes keeps
// the settings, and progress is never touched.
TEST(CommandLine, ResetSettingsAsksAndClearsOnlyTheSettings) {
    // A folder of its own: the sanitizer, clang and release suites may run this at once.
    std::string tmpl = testing::TempDir() + "citybus-reset-cli-XXXXXX";
    // mkdtemp() overwrites the X's in place, so the path is copied only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl;
    const std::string bin = std::string(CITYBUS_BIN) + " --prefs '" + dir + "/p.db'";
    // Returns the program's own exit code, as the shell reports the last command of a pipeline, or
    // -1 if it did not exit normally.
    auto run = [&](const std::string& input, const std::string& args) {
        const std::string cmd = "printf '" + input + "' | SDL_AUDIODRIVER=dummy " + bin + " " + args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Every run is a process of its own on the same p.db, so the later checks read what an earlier
    // run really saved.
    ASSERT_EQ(run("prefs set-float volume 0.3\\nprefs set-int TotalCash 4321\\n", "--headless --script -"), 0);
    EXPECT_EQ(run("n\\n", "--reset-settings"), 1);
    EXPECT_EQ(run("expect pref volume == 0.3\\n", "--headless --script -"), 0);
    EXPECT_EQ(run("y\\n", "--reset-settings"), 0);
    // After the confirmed reset volume reads 0 instead of 0.3, while TotalCash still holds 4321.
    EXPECT_EQ(run("expect pref volume == 0\\nexpect pref TotalCash == 4321\\n", "--headless --script -"), 0);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A lone number stands for a range of one level, so "7" gives first and last 7, and no --levels at
// all means 0 to 39.
TEST(CommandLine, AutoplayLevelRanges) {
    struct Case {
        std::string range;
        int first, last;
    };
    for (const Case& c : std::vector<Case>{{"0-39", 0, 39}, {"12-12", 12, 12}, {"7", 7, 7}, {"30-39", 30, 39}}) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(CommandLine::parse({"--autoplay", "--levels", c.range}, cl, error)) << c.range << ": " << error;
        EXPECT_TRUE(cl.autoplay);
        EXPECT_EQ(cl.firstLevel, c.first) << c.range;
        EXPECT_EQ(cl.lastLevel, c.last) << c.range;
    }
    CommandLine all;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--autoplay"}, all, error));
    EXPECT_EQ(all.firstLevel, 0);
    EXPECT_EQ(all.lastLevel, 39);
    ASSERT_TRUE(CommandLine::parse({"--time-limit", "180"}, all, error));
    EXPECT_FLOAT_EQ(all.timeLimit, 180);
    for (const char* bad : {"0", "-5", "soon"}) EXPECT_FALSE(CommandLine::parse({"--time-limit", bad}, all, error)) << bad;
    // Both ends must lie within 0 to 39 and in ascending order: "0-40" and "40" go one too far,
    // and "5-3" runs backwards.
    for (const char* bad : {"5-3", "0-40", "-1-3", "a-b", "3-", "-", "", "1-2-3", "40"}) {
        CommandLine c;
        std::string e;
        EXPECT_FALSE(CommandLine::parse({"--levels", bad}, c, e)) << bad;
    }
    // The same refusal through the real program: a reversed range must end it with code 2 even
    // though autoplay was asked for.
    const int status = std::system((std::string(CITYBUS_BIN) + " --headless --autoplay --levels 9-2 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
