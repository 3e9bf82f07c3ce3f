/*
 * Pipes short scripts into the fixture program and checks its exit code and printed text. Code 1
 * means that an expectation did not hold, and code 2 that a line could not be run at all.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The ad and link commands run through the runner's fixture program, fed on standard input.
namespace {
struct Outcome {
    int code;
    std::string out;
};
// The lines sit inside single quotes in a shell command, and printf turns their written \n into
// line breaks, so a script here must not contain a single quote or a percent sign. Error output is
// merged in, so a message is found whichever stream it went to.
Outcome script(const std::string& lines) {
    const std::string cmd = "printf '" + lines + "' | SDL_AUDIODRIVER=dummy " SCENARIO_FIXTURE_BIN " --script - 2>&1";
    Outcome r{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    // Closed only after reading to the end of the output, since closing earlier could break the
    // pipe while the program still writes.
    const int status = pclose(p);
    // A program killed by a signal gives -1, so a crash cannot pass for code 1 or 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(AdLinkCommands, ExpectationsThatDoNotHoldFailWithWhatWasFound) {
    struct Case {
        const char* lines;
        const char* found;
    };
    const Case cases[] = {
        {"expect ad-showing A interstitial\\n", "found    none"},
        {"ads finish\\n", "found    none"},
        {"scene 0\\nscene 11\\nrun 1\\ncall AdsScript.ShowInterstitial\\nads skip\\n",
         "found    A interstitial, which did not take it"},
        {"scene 0\\nscene 11\\nrun 1\\ncall AdsScript.LevelPause\\nexpect ad-showing none\\n", "found    B default"},
        {"scene 0\\nscene 11\\nrun 1\\ncall AdsScript.ShowBottomLeftBanner\\nexpect banner BottomLeftBanner hidden\\n",
         "found    visible"},
        {"expect opened \"https://citybus.example/store\"\\n", "found    none"},
        {"scene 13\\nclick MailButton\\nexpect opened-contains \"Hello+there\"\\n", "found    \"mailto:"},
        {"expect shared \"https://citybus.example/store\"\\n", "found    none"},
    };
    for (const Case& c : cases) {
        const Outcome r = script(c.lines);
        EXPECT_EQ(r.code, 1) << c.lines << "\n" << r.out;
        EXPECT_NE(r.out.find(c.found), std::string::npos) << c.lines << "\n" << r.out;
    }
}

TEST(AdLinkCommands, LinesThatCannotRunStopTheRun) {
    for (const char* line : {"ads C default ready", "ads A banner maybe", "ads B interstitial ready", "ads dance",
                             "expect ad-showing A", "expect banner NoSuchBanner visible",
                             "expect banner TopLeftBanner visible", "expect banner TopLeftBanner shown",
                             "expect opened", "expect shared"}) {
        // The extra expectation would be counted if the run went on; "0 passed, 0 failed" shows
        // that it was never reached.
        const Outcome r = script(std::string(line) + "\\nexpect pref X == 0\\n");
        EXPECT_EQ(r.code, 2) << line << "\n" << r.out;
        EXPECT_NE(r.out.find("0 passed, 0 failed"), std::string::npos) << line << "\n" << r.out;
    }
}
