/*
 * Tests that an opener passes on only addresses of an accepted kind and reports whether the start
 * succeeded. In the first two tests a recording spawner takes the place of the process launch, so
 * they can compare exact argument lists. The last test starts real processes instead.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/os/DesktopLinkOpener.h"

using namespace cb;

namespace {
// Keeps the argument list of each start and reports success. The function from spawner() points
// back at this object, which therefore has to outlive the openers that use it.
struct Spawned {
    std::vector<std::vector<std::string>> runs;
    DesktopLinkOpener::Spawner spawner() {
        return [this](const std::vector<std::string>& argv) {
            runs.push_back(argv);
            return true;
        };
    }
};
}  // namespace

TEST(DesktopLinkOpener, OnlyWebAndMailAddressesReachTheOpener) {
    const std::pair<const char*, bool> cases[] = {
        {"https://citybus.example/store", true},
        {"http://citybus.example/", true},
        {"mailto:contact@citybus.example?subject=Hi%20there", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://citybus.example/", false},
        {"citybus.example", false},
        {"", false},
        {" https://citybus.example", false},
        {"https://citybus.example/\nrm -rf ~", false},  // a raw line break is never a link
        {"--help", false},
    };
    Spawned spawned;
    const DesktopLinkOpener opener("xdg-open", spawned.spawner());
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(DesktopLinkOpener::isOpenable(url), ok) << url;
        EXPECT_EQ(opener.open(url), ok) << url;
    }
    // Eleven addresses go in and only the three accepted ones start a program, so the third run is
    // the mail link.
    ASSERT_EQ(spawned.runs.size(), 3u);
    // The program and the address as its one argument; no shell in between.
    EXPECT_EQ(spawned.runs[2],
              (std::vector<std::string>{"xdg-open",
                                        "mailto:contact@citybus.example?subject=Hi%20there"}));
}

TEST(DesktopLinkOpener, InstalledOpenerServesTheApplication) {
    Spawned spawned;
    Application app;
    DesktopLinkOpener("opener", spawned.spawner()).install(app);
    EXPECT_TRUE(app.openUrl("https://citybus.example/privacy; reboot"));
    EXPECT_FALSE(app.openUrl("smb://server/share"));
    // The refused address leaves neither a run nor an entry in openedUrls. The shell characters in
    // the accepted one arrive as plain text within a single argument.
    ASSERT_EQ(spawned.runs.size(), 1u);
    EXPECT_EQ(spawned.runs[0][1], "https://citybus.example/privacy; reboot");
    EXPECT_EQ(app.openedUrls, std::vector<std::string>{"https://citybus.example/privacy; reboot"});
}

TEST(DesktopLinkOpener, StartsARealProgramAndReportsAMissingOne) {
    EXPECT_TRUE(DesktopLinkOpener("true").open("https://citybus.example/"));
    EXPECT_FALSE(DesktopLinkOpener("citybus-no-such-opener").open("https://citybus.example/"));
    EXPECT_FALSE(DesktopLinkOpener::spawnDetached({}));
}
