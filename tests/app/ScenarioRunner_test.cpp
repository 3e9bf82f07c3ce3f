/*
 * Tests the scenario runner at three levels: its tokenizer and comparison called directly, a
 * runner stepped inside the test with a stand-alone World, and whole programs started through the
 * shell for their output and exit codes. A run that finishes with failed expectations gives 1,
 * while a line that cannot run, or a closed window, stops it with 2. The game's command line is
 * held to the same code 2 for bad arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"

using cb::ScenarioRunner;

namespace {
struct Outcome {
    int code;
    std::string out;
};
// Runs the command through the shell and gathers its output, with the error stream of the last
// program in a pipeline merged in. The code is -1 if the shell did not exit normally. Lines longer
// than the buffer arrive in pieces and are joined again.
Outcome run(const std::string& cmd) {
    Outcome r{0, {}};
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
const std::string kFixture = SCENARIO_FIXTURE_BIN;
}  // namespace

TEST(ScenarioRunner, TokenizesQuotesEscapesAndComments) {
    // The raw strings hand the backslashes to the tokenizer untouched. It must decode them inside
    // quotes and drop the comment after the closing quote.
    EXPECT_EQ(ScenarioRunner::tokenize(R"(expect text A/B "say \"hi\"\r\n" # a comment)"),
              (ScenarioRunner::Args{"expect", "text", "A/B", "say \"hi\"\r\n"}));
    // A # inside quotes is plain text, and the doubled backslash becomes one without escaping the
    // quote that follows it.
    EXPECT_EQ(ScenarioRunner::tokenize(R"(type Name "a # not a comment \\")"),
              (ScenarioRunner::Args{"type", "Name", "a # not a comment \\"}));
    EXPECT_THROW(ScenarioRunner::tokenize(R"(expect log "open)"), cb::ScenarioError);
}

TEST(ScenarioRunner, ComparesNumbersAsNumbers) {
    EXPECT_TRUE(ScenarioRunner::compare("10", ">", "9"));     // not as text, where "10" < "9"
    EXPECT_TRUE(ScenarioRunner::compare("0.25", "==", "0.250"));
    EXPECT_TRUE(ScenarioRunner::compare("true", "==", "1"));
    // Words that are not numbers can still be compared for equality.
    EXPECT_TRUE(ScenarioRunner::compare("Bea", "!=", "Ann"));
    EXPECT_FALSE(ScenarioRunner::compare("2", "<", "2"));
}

TEST(ScenarioRunner, FailedExpectationsAreReportedAndTheRunGoesOn) {
    Outcome r = run(kFixture + " --script " + TEST_SOURCE_DIR "/app/fixture/failing.scn.txt");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("expect text Status \"wrong\"\n  expected \"wrong\"\n  found    \"idle\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 passed, 1 failed"), std::string::npos) << r.out;
}

TEST(ScenarioRunner, LinesThatCannotRunStopWithExitCode2) {
    // Numbers past a bound, or not finite, are refused rather than run for ever or ignored.
    for (const char* line : {"frobnicate", "click Nowhere/At/All", "scene 99", "call FixtureScript.nosuch",
                             "prefs set-int Key notanumber", "expect pref A ~= 1", "call Nosuch.op", "run 1e9",
                             "frames 1e12", "run nan", "run inf", "frames nan", "seed 1e300", "seed -1",
                             "frame-step 1e-300", "prefs set-float volume nan", "prefs set-float volume 1e300",
                             "expect log-count \"x\" 1e20", "wait-for scene 1", "wait-for colour X within 1",
                             "wait-for log \"x\" within 1e9", "wait-for active X within -1"}) {
        // The time-out stands for a run that never ends.
        Outcome r = run("printf '%s\\nexpect pref X == 0\\n' '" + std::string(line) + "' | timeout 20 " +
                        kFixture + " --script - ");
        // timeout exits with 124 when it has to stop the program, so a line that runs for ever
        // fails here too.
        EXPECT_EQ(r.code, 2) << line << "\n" << r.out;
        // The expectation after the bad line would raise one of the two counts if it were reached,
        // so two zeros show that the run stopped before it.
        EXPECT_NE(r.out.find("0 passed, 0 failed"), std::string::npos) << line << "\n" << r.out;
    }
}

// The page steps the runner from its frame loop: a step is at most one frame, and what
// happens between steps (a tap) is seen by the lines after the wait.
TEST(ScenarioRunner, SteppedRunTakesAFrameAStepAndSeesWhatHappensBetween) {
    cb::MemoryPreferenceStore prefs;
    cb::World world(prefs);
    std::stringstream script(
        "frame-step 0.1\n"
        "run 0.3\n"
        "expect pref Taps == 1\n"
        "wait-for log \"tapped\" within 1\n"
        "expect pref Taps == 2\n"
        "wait-for active Nowhere within 0.2\n"),
        out, err;
    ScenarioRunner runner(world, out, err);
    int frames = 0;
    // The runner calls this for each frame it needs. The result is true every time, which keeps
    // the run going; false would mean that the window closed.
    runner.stepper = [&](float step) {
        EXPECT_FLOAT_EQ(step, 0.1f);
        world.frame(step);
        return ++frames > 0;
    };
    runner.begin(script, "test");
    // The frame-step line takes no frame, so the first step already covers the first of the three
    // frames in 0.3 s.
    EXPECT_TRUE(runner.step());
    EXPECT_EQ(frames, 1);
    prefs.setInt("Taps", 1);  // while the run waits
    EXPECT_TRUE(runner.step());
    EXPECT_TRUE(runner.step());
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(runner.step());  // the expectation, then the wait's first frame
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(runner.step());
    EXPECT_EQ(frames, 5);
    // Both changes come while the script waits for the log line, so the wait can end and the
    // expectation after it sees 2.
    prefs.setInt("Taps", 2);
    world.log().info("tapped");
    // The log wait ends without a frame more; the object that never comes times out.
    while (runner.step()) {
    }
    // The last wait lasts 0.2 s at 0.1 s a frame, which adds two frames to the five already taken.
    EXPECT_EQ(frames, 5 + 2);
    EXPECT_EQ(runner.exitCode(), 1) << out.str() << err.str();
    EXPECT_NE(out.str().find("FAILED test:6"), std::string::npos) << out.str();
    // The two preference checks and the log wait pass. The wait that timed out counts as a failed
    // expectation, so the exit code is 1 and not 2.
    EXPECT_NE(out.str().find("3 passed, 1 failed"), std::string::npos) << out.str();
    EXPECT_FALSE(runner.step());
}

TEST(ScenarioRunner, AClosedWindowStopsTheRunAtTheWaitingLine) {
    cb::MemoryPreferenceStore prefs;
    cb::World world(prefs);
    std::stringstream script("run 1\nexpect pref X == 0\n"), out, err;
    ScenarioRunner runner(world, out, err);
    // Returning false from the first frame is how a closed window reaches the runner.
    runner.stepper = [](float) { return false; };
    EXPECT_EQ(runner.runStream(script, "test"), 2);
    EXPECT_NE(err.str().find("test:1: the window closed"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("0 passed, 0 failed"), std::string::npos) << out.str();
}

TEST(CommandLine, RefusesUnknownFlagsAndBadValues) {
    const std::string bin = CITYBUS_BIN;
    // The bare "--frame-step" and "--prefs" stand for flags whose value was left out.
    for (const char* args : {"--bogus", "--seed x", "--seed -1", "--frame-step 0", "--frame-step", "--prefs",
                             "--duration 1e300", "--time-limit nan"}) {
        Outcome r = run(bin + " " + args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("citybus: "), std::string::npos) << args;
    }
    // A good flag exits with 0, so the codes above come from the bad arguments and not from a
    // program that cannot start.
    EXPECT_EQ(run(bin + " --version").code, 0);
}
