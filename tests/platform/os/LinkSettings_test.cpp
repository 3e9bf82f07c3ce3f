#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/os/LinkSettings.h"

using namespace cb;

TEST(LinkSettings, DefaultsThenFileThenEnvironment) {
    const auto file = std::filesystem::temp_directory_path() / "citybus_links_test.json";
    {
        std::ofstream out(file);
        out << R"({"storePage": "https://file.example/store", "contactEmail": "file@citybus.example",
                   "privacyPolicy": 7})";
    }
    std::map<std::string, std::string> env = {{"CITYBUS_LINKS_FILE", file.string()},
                                              {"CITYBUS_CONTACT_EMAIL", "env@citybus.example"},
                                              {"CITYBUS_FOLLOW_PAGE", ""}};
    const LinkSettings s = LinkSettings::load([&](const char* n) -> const char* {
        auto it = env.find(n);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    std::filesystem::remove(file);
    const LinkSettings defaults;
    EXPECT_EQ(s.storePage, "https://file.example/store");
    EXPECT_EQ(s.contactEmail, "env@citybus.example");    // the variable wins over the file
    EXPECT_EQ(s.privacyPolicy, defaults.privacyPolicy);  // not a string: ignored
    EXPECT_EQ(s.followPage, defaults.followPage);        // empty variable: ignored
    EXPECT_EQ(s.developerPage, defaults.developerPage);

    LinkSettings broken;
    EXPECT_FALSE(broken.applyJson("not json"));
    EXPECT_EQ(broken.storePage, defaults.storePage);
}

TEST(LinkSettings, EachWorldKeepsItsOwn) {
    MemoryPreferenceStore prefs;
    World a(prefs), b(prefs);
    LinkSettings::of(a).storePage = "https://citybus.example/a";
    EXPECT_EQ(LinkSettings::of(a).storePage, "https://citybus.example/a");
    EXPECT_NE(LinkSettings::of(b).storePage, "https://citybus.example/a");
}
