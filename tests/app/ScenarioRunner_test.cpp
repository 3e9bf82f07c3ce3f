#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/ScenarioRunner.h"

using cb::ScenarioRunner;

namespace {
struct Outcome {
    int code;
    std::string out;
};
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
    EXPECT_EQ(ScenarioRunner::tokenize(R"(expect text A/B "say \"hi\"\r\n" # a comment)"),
              (ScenarioRunner::Args{"expect", "text", "A/B", "say \"hi\"\r\n"}));
    EXPECT_EQ(ScenarioRunner::tokenize(R"(type Name "a # not a comment \\")"),
              (ScenarioRunner::Args{"type", "Name", "a # not a comment \\"}));
    EXPECT_THROW(ScenarioRunner::tokenize(R"(expect log "open)"), cb::ScenarioError);
}

TEST(ScenarioRunner, ComparesNumbersAsNumbers) {
    EXPECT_TRUE(ScenarioRunner::compare("10", ">", "9"));     // not as text, where "10" < "9"
    EXPECT_TRUE(ScenarioRunner::compare("0.25", "==", "0.250"));
    EXPECT_TRUE(ScenarioRunner::compare("true", "==", "1"));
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
                             "expect log-count \"x\" 1e20"}) {
        // The time-out stands for a run that never ends.
        Outcome r = run("printf '%s\\nexpect pref X == 0\\n' '" + std::string(line) + "' | timeout 20 " +
                        kFixture + " --script - ");
        EXPECT_EQ(r.code, 2) << line << "\n" << r.out;
        EXPECT_NE(r.out.find("0 passed, 0 failed"), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(CommandLine, RefusesUnknownFlagsAndBadValues) {
    const std::string bin = CITYBUS_BIN;
    for (const char* args : {"--bogus", "--seed x", "--seed -1", "--frame-step 0", "--frame-step", "--prefs",
                             "--duration 1e300", "--time-limit nan"}) {
        Outcome r = run(bin + " " + args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("citybus: "), std::string::npos) << args;
    }
    EXPECT_EQ(run(bin + " --version").code, 0);
}
