#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AppIdentity.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/os/LinkSettings.h"

using namespace cb;

namespace {
// The links are the program's own: its site and its variables' prefix, here a game of the tests'.
struct SomeGame {
    AppIdentity saved = appIdentity();
    SomeGame() {
        appIdentity().envPrefix = "SOMEGAME_";
        appIdentity().site = "some-game.example";
    }
    ~SomeGame() { appIdentity() = saved; }
};
}  // namespace

TEST(LinkSettings, DefaultsThenFileThenEnvironment) {
    SomeGame game;
    const auto file = std::filesystem::temp_directory_path() / "citybus_links_test.json";
    {
        std::ofstream out(file);
        out << R"({"storePage": "https://file.example/store", "contactEmail": "file@citybus.example",
                   "privacyPolicy": 7})";
    }
    std::map<std::string, std::string> env = {{"SOMEGAME_LINKS_FILE", file.string()},
                                              {"SOMEGAME_CONTACT_EMAIL", "env@citybus.example"},
                                              {"CITYBUS_STORE_PAGE", "https://another.example/"},
                                              {"SOMEGAME_FOLLOW_PAGE", ""}};
    const LinkSettings s = LinkSettings::load([&](const char* n) -> const char* {
        auto it = env.find(n);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    std::filesystem::remove(file);
    const LinkSettings defaults;
    EXPECT_EQ(defaults.storePage, "https://some-game.example/store");
    EXPECT_EQ(defaults.contactEmail, "contact@some-game.example");
    EXPECT_EQ(s.storePage, "https://file.example/store");  // another program's variable is not read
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

// A links file that is not a small regular file is refused at once with a clear line: a
// pipe would hang the menu, a device would fill the memory.
TEST(LinkSettings, OnlyASmallRegularFileIsRead) {
    SomeGame game;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("citybus-links-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path fifo = dir / "links.fifo", big = dir / "big.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::ofstream(big) << "{\"storePage\": \"https://big.example/" << std::string(LinkSettings::kMaxFileBytes, 'x')
                       << "\"}";
    const std::pair<std::string, const char*> cases[] = {
        {fifo.string(), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {dir.string(), "it is not a regular file"},
        {big.string(), "it is larger than 65536 bytes"},
        {(dir / "missing.json").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        // Named copies: clang does not let a lambda capture a structured binding.
        const std::string& path = c.first;
        const char* why = c.second;
        SCOPED_TRACE(path);
        std::vector<std::string> lines;
        // clang before 16 cannot capture a structured binding: the lambda takes a plain reference.
        const std::string& file = path;
        const LinkSettings s = LinkSettings::load(
            [&](const char* n) { return std::string(n) == "SOMEGAME_LINKS_FILE" ? file.c_str() : nullptr; },
            [&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(s.storePage, LinkSettings().storePage);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "Ignored the links file " + path + ": " + why);
    }
    fs::remove_all(dir);
}
