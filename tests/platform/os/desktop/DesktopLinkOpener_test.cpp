#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/SafeUrl.h"
#include "platform/core/World.h"
#include "platform/os/desktop/DesktopLinkOpener.h"

using namespace cb;

namespace {
struct Spawned {
    std::vector<std::vector<std::string>> runs;
    bool starts = true;
    int status = 0;  // what the opener reports when it ends
    DesktopLinkOpener::Spawner spawner() {
        return [this](const std::vector<std::string>& argv, DesktopLinkOpener::Exited exited) {
            runs.push_back(argv);
            if (starts && exited) exited(status);
            return starts;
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
        {"mailto:?subject=nobody", false},
    };
    Spawned spawned;
    const DesktopLinkOpener opener("xdg-open", spawned.spawner());
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(DesktopLinkOpener::isOpenable(url), ok) << url;
        EXPECT_EQ(opener.open(url), ok) << url;
    }
    ASSERT_EQ(spawned.runs.size(), 3u);
    // The program and the address as its one argument; no shell in between.
    EXPECT_EQ(spawned.runs[2],
              (std::vector<std::string>{"xdg-open",
                                        "mailto:contact@citybus.example?subject=Hi%20there"}));
}

// Whatever a settings file or a scene puts into a mail link, it names one address and at
// most a subject and a body.
TEST(DesktopLinkOpener, MailLinksCarryOnlyAnAddressASubjectAndABody) {
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:contact@citybus.example?subject=Hi%20there&body=%0D%0ANew",
         "mailto:contact@citybus.example?subject=Hi%20there&body=%0D%0ANew"},
        {"mailto:shop@citybus.example?cc=all@corp.example&bcc=spy@evil.example&subject=x",
         "mailto:shop@citybus.example?subject=x"},
        {"mailto:a@b.example?SUBJECT=one&subject=two&Body=b", "mailto:a@b.example?subject=one&body=b"},
        {"mailto:a b@b.example", "mailto:a%20b@b.example"},
        {"mailto:a@b.example?subject=x#frag", "mailto:a@b.example?subject=x%23frag"},
        {"mailto:a@b.example?subject=100%", "mailto:a@b.example?subject=100%25"},
    };
    for (const auto& [url, safe] : cases) {
        std::string why;
        EXPECT_EQ(SafeUrl::check(url, why).value_or("refused: " + why), safe) << url;
    }
    // The contact address is escaped before it goes into a link.
    EXPECT_EQ(SafeUrl::mailAddress("evil@x.example?cc=victim@y.example&x"), "evil@x.example%3Fcc=victim@y.example%26x");
}

class InstalledOpener : public ::testing::Test {
protected:
    MemoryPreferenceStore prefs;
    World world{prefs};
    Spawned spawned;
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
    }
};

TEST_F(InstalledOpener, ServesTheApplicationWithTheCheckedAddress) {
    DesktopLinkOpener("opener", spawned.spawner()).install(world);
    EXPECT_TRUE(world.app().openUrl("https://citybus.example/privacy; reboot"));
    EXPECT_FALSE(world.app().openUrl("smb://server/share"));
    EXPECT_TRUE(world.app().openUrl("mailto:x@citybus.example?bcc=spy@evil.example&subject=Hi"));
    ASSERT_EQ(spawned.runs.size(), 2u);
    EXPECT_EQ(spawned.runs[0][1], "https://citybus.example/privacy; reboot");
    EXPECT_EQ(spawned.runs[1][1], "mailto:x@citybus.example?subject=Hi");
    const auto& lines = world.log().captured();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Refused to open \"smb://server/share\": only http, https and mailto links are opened"),
              lines.end());
    EXPECT_TRUE(world.notices().history().empty());
}

// No opener on the system, or one that fails: the player is told and has the address.
TEST_F(InstalledOpener, ALinkThatCannotBeOpenedIsToldAndCopied) {
    const struct {
        const char* name;
        bool starts;
        int status;
    } cases[] = {{"no opener", false, 0}, {"the opener fails", true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spawned.starts = c.starts;
        spawned.status = c.status;
        DesktopLinkOpener("opener", spawned.spawner()).install(world);
        const std::size_t before = world.notices().history().size();
        world.app().openUrl("https://citybus.example/store");
        frames(2);
        ASSERT_EQ(world.notices().history().size(), before + 1);
        EXPECT_EQ(world.notices().history().back(), "Could not open the link: its address is on the clipboard");
    }
    // The real spawner: a program that does not exist, and one that exits with an error.
    for (const char* program : {"citybus-no-such-opener", "false"}) {
        SCOPED_TRACE(program);
        DesktopLinkOpener(program).install(world);
        const std::size_t before = world.notices().history().size();
        world.app().openUrl("https://citybus.example/apps");
        for (int i = 0; i < 200 && world.notices().history().size() == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            frames(1);
        }
        EXPECT_EQ(world.notices().history().size(), before + 1);
    }
    const auto& lines = world.log().captured();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l == "Could not open the link https://citybus.example/apps (false ended with status 1); copied it to the clipboard";
    }));
}

TEST(DesktopLinkOpener, StartsARealProgramAndReportsAMissingOne) {
    EXPECT_TRUE(DesktopLinkOpener("true").open("https://citybus.example/"));
    EXPECT_FALSE(DesktopLinkOpener("citybus-no-such-opener").open("https://citybus.example/"));
    EXPECT_FALSE(DesktopLinkOpener::spawnDetached({}));
}

// The opener outlives the world it was installed in: its late report goes nowhere.
TEST(DesktopLinkOpener, AReportAfterTheWorldIsGoneIsDropped) {
    DesktopLinkOpener::Exited late;
    {
        MemoryPreferenceStore prefs;
        World world(prefs);
        DesktopLinkOpener("opener", [&](const std::vector<std::string>&, DesktopLinkOpener::Exited e) {
            late = std::move(e);
            return true;
        }).install(world);
        world.app().openUrl("https://citybus.example/");
    }
    ASSERT_TRUE(late);
    late(1);  // under the address sanitizer a use after free here fails the test
}
