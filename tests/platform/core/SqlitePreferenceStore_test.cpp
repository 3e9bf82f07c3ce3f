#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/SqlitePreferenceStore.h"

namespace fs = std::filesystem;
using cb::MemoryPreferenceStore;
using cb::PreferenceStore;
using cb::SqlitePreferenceStore;
using testing::HasSubstr;
using Type = PreferenceStore::Type;

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> damagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos &&
            e.path().filename().string().find("-wal") == std::string::npos)
            found.push_back(e.path());
    return found;
}

// Same keys with the same types and values (NaN equal to NaN).
::testing::AssertionResult sameState(const PreferenceStore& a, const PreferenceStore& b,
                                     const std::vector<std::string>& keys) {
    for (const auto& k : keys) {
        if (a.typeOf(k) != b.typeOf(k))
            return ::testing::AssertionFailure() << "type of " << k << " differs";
        bool same = a.getInt(k) == b.getInt(k) && a.getString(k) == b.getString(k) &&
                    (a.getFloat(k) == b.getFloat(k) ||
                     (std::isnan(a.getFloat(k)) && std::isnan(b.getFloat(k))));
        if (!same) return ::testing::AssertionFailure() << "value of " << k << " differs";
    }
    return ::testing::AssertionSuccess();
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "citybus-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<SqlitePreferenceStore> open(const fs::path& at) {
        return std::make_unique<SqlitePreferenceStore>(
            at, [this](const std::string& l) { lines.push_back(l); });
    }
    std::unique_ptr<SqlitePreferenceStore> open() { return open(file); }

    fs::path dir, file;
    std::vector<std::string> lines;
};

TEST_F(SqlitePreferenceStoreTest, ValuesAndTypesSurviveReopen) {
    file = dir / "not" / "yet" / "there" / "prefs.db";
    MemoryPreferenceStore expected;
    {
        auto s = open();
        EXPECT_TRUE(s->savesToFile());
        for (PreferenceStore* p :
             {static_cast<PreferenceStore*>(s.get()), static_cast<PreferenceStore*>(&expected)}) {
            p->setInt("TotalCash", 2999);
            p->setInt("min", std::numeric_limits<std::int32_t>::min());
            p->setInt("max", std::numeric_limits<std::int32_t>::max());
            p->setFloat("volume", 0.1f);
            p->setFloat("tiny", std::numeric_limits<float>::denorm_min());
            p->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
            p->setFloat("inf", -std::numeric_limits<float>::infinity());
            p->setString("NameAvatar", "Zoë \"the driver\"");
            p->setString("empty", std::string_view{});
            p->setString("nul", std::string_view("a\0b", 3));
            p->setInt("Avatarr", 2);
            p->setFloat("Avatarr", 2.5f);  // another type replaces the key
            p->setString("start", "1");
        }
        EXPECT_EQ(s->getInt("volume"), 0);
        EXPECT_EQ(s->getString("TotalCash"), "");
        EXPECT_EQ(s->getInt("start"), 0);
    }
    const std::vector<std::string> keys = {"TotalCash", "min",   "max",        "volume", "tiny",
                                           "nan",       "inf",   "NameAvatar", "empty",  "nul",
                                           "Avatarr",   "start", "never"};
    auto s = open();
    EXPECT_TRUE(s->savesToFile());
    EXPECT_TRUE(sameState(*s, expected, keys));
    EXPECT_EQ(s->typeOf("empty"), Type::String);
    EXPECT_EQ(s->typeOf("Avatarr"), Type::Float);
    EXPECT_EQ(s->getInt("Avatarr"), 0);
    EXPECT_EQ(s->typeOf("never"), Type::Missing);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SqlitePreferenceStoreTest, WipeSurvivesReopen) {
    {
        auto s = open();
        s->setInt("TotalCash", 500);
        s->setString("NameAvatar", "Ann");
        s->wipe();
        EXPECT_EQ(s->typeOf("TotalCash"), Type::Missing);
        s->setInt("FirstTime", 1);
    }
    auto s = open();
    EXPECT_EQ(s->typeOf("TotalCash"), Type::Missing);
    EXPECT_EQ(s->typeOf("NameAvatar"), Type::Missing);
    EXPECT_EQ(s->getInt("FirstTime"), 1);
}

std::string keyName(int k) { return std::string(1, 'k').append(std::to_string(k)); }

// The child's i-th write; a deterministic mix of types, overwrites, type changes and wipes.
void applyWrite(PreferenceStore& s, int i) {
    const std::string key = keyName(i % 7);
    if (i % 89 == 88) {
        s.wipe();
        return;
    }
    switch ((i / 7 + i) % 3) {
        case 0:
            s.setInt(key, i * 31 - 1000);
            break;
        case 1:
            s.setFloat(key, static_cast<float>(i) * 0.37f);
            break;
        default:
            s.setString(
                key, "value " + std::to_string(i) + std::string(static_cast<size_t>(i % 300), 'x'));
    }
}

void copyInto(const PreferenceStore& from, MemoryPreferenceStore& to,
              const std::vector<std::string>& keys) {
    to.wipe();
    for (const auto& k : keys) {
        switch (from.typeOf(k)) {
            case Type::Int:
                to.setInt(k, from.getInt(k));
                break;
            case Type::Float:
                to.setFloat(k, from.getFloat(k));
                break;
            case Type::String:
                to.setString(k, from.getString(k));
                break;
            case Type::Missing:
                break;
        }
    }
}

TEST_F(SqlitePreferenceStoreTest, AcknowledgedWritesSurviveKill) {
    std::vector<std::string> keys;
    for (int k = 0; k < 7; ++k) keys.push_back(keyName(k));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    long totalAcks = 0;

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        MemoryPreferenceStore model;
        {
            auto s = open();
            ASSERT_TRUE(s->savesToFile());
            copyInto(*s, model, keys);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int base = round * 1000;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SqlitePreferenceStore s(file, {});
            for (int i = 0; i < 1000; ++i) {
                applyWrite(s, base + i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
            _exit(0);  // not reached in practice: the parent kills it long before
        }
        close(fds[1]);
        // Round 0 kills before the store can even have opened; the rest land anywhere.
        std::this_thread::sleep_for(std::chrono::microseconds(round == 0 ? 0 : rng() % 15000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        int last = -1, got = 0;
        while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
        close(fds[0]);
        totalAcks += last + 1;

        // The write after the last acknowledged one may or may not have landed.
        for (int i = 0; i <= last; ++i) applyWrite(model, base + i);
        MemoryPreferenceStore modelPlusOne;
        copyInto(model, modelPlusOne, keys);
        applyWrite(modelPlusOne, base + last + 1);

        lines.clear();
        auto s = open();
        EXPECT_TRUE(s->savesToFile());
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_TRUE(sameState(*s, model, keys) || sameState(*s, modelPlusOne, keys))
            << "after " << last + 1 << " acknowledged writes";
        if (HasFailure()) return;
    }
    EXPECT_TRUE(damagedCopies(dir).empty());
    // Guards the test itself: the child must have been killed mid-stream, not only at start.
    EXPECT_GT(totalAcks, 0);
}

// A real store file big enough to span many pages, so that cutting it loses table pages.
std::string realStoreBytes(const fs::path& at) {
    {
        SqlitePreferenceStore s(at, {});
        for (int i = 0; i < 300; ++i)
            s.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    std::string bytes = readBytes(at);
    fs::remove(at);
    return bytes;
}

std::string foreignDatabaseBytes(const fs::path& at) {
    sqlite3* db = nullptr;
    sqlite3_open(at.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1);",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readBytes(at);
    fs::remove(at);
    return bytes;
}

TEST_F(SqlitePreferenceStoreTest, DamagedFileIsMovedAsideAndPlayGoesOnFromEmpty) {
    const fs::path scratch = dir / "scratch.db";
    const std::string real = realStoreBytes(scratch);
    ASSERT_GT(real.size(), 16u * 4096u);
    std::mt19937 rng(5);
    std::string garbage(5000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", garbage},
        {"text file", "TotalCash=500\n"},
        {"truncated to half", real.substr(0, real.size() / 2)},
        {"truncated inside the header", real.substr(0, 60)},
        {"another program's database", foreignDatabaseBytes(scratch)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / c.name);
        fs::create_directories(dir / c.name);
        const fs::path at = dir / c.name / "prefs.db";
        writeBytes(at, c.bytes);
        lines.clear();
        {
            auto s = open(at);
            EXPECT_TRUE(s->savesToFile());
            EXPECT_EQ(s->typeOf("key7"), Type::Missing);
            ASSERT_EQ(lines.size(), 1u);
            const auto aside = damagedCopies(at.parent_path());
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_THAT(lines[0], HasSubstr("damaged"));
            EXPECT_THAT(lines[0], HasSubstr(aside[0].string()));
            EXPECT_TRUE(readBytes(aside[0]) == c.bytes) << "the damaged file was changed";
            s->setInt("TotalCash", 42);
        }
        lines.clear();
        auto s = open(at);
        EXPECT_EQ(s->getInt("TotalCash"), 42);
        EXPECT_TRUE(lines.empty());
    }

    // A second damage within the same second keeps the first copy.
    const fs::path at = dir / "twice" / "prefs.db";
    fs::create_directories(at.parent_path());
    writeBytes(at, "first");
    open(at).reset();
    writeBytes(at, "second");
    open(at).reset();
    std::vector<std::string> kept;
    for (const auto& p : damagedCopies(at.parent_path())) kept.push_back(readBytes(p));
    EXPECT_THAT(kept, testing::UnorderedElementsAre("first", "second"));
}

TEST_F(SqlitePreferenceStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    writeBytes(file, "");
    auto s = open();
    EXPECT_TRUE(s->savesToFile());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(damagedCopies(dir).empty());
}

TEST_F(SqlitePreferenceStoreTest, SecondCopyRunsFromMemoryAndFirstKeepsSaving) {
    auto first = open();
    first->setInt("TotalCash", 700);
    first->setString("NameAvatar", "Ann");
    ASSERT_TRUE(lines.empty());
    {
        auto second = open();
        EXPECT_FALSE(second->savesToFile());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr("Another copy of the game is running"));
        EXPECT_EQ(second->getInt("TotalCash"), 700);
        EXPECT_EQ(second->getString("NameAvatar"), "Ann");
        second->setInt("TotalCash", 5);
        EXPECT_EQ(second->getInt("TotalCash"), 5);
        second->wipe();
        first->setInt("TotalCash", 800);
        EXPECT_EQ(first->getInt("TotalCash"), 800);
        EXPECT_EQ(second->getInt("TotalCash"), 0);
    }
    first->setInt("LevelToPlay", 3);
    first.reset();

    lines.clear();
    auto again = open();
    EXPECT_TRUE(again->savesToFile());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(again->getInt("TotalCash"), 800);
    EXPECT_EQ(again->getString("NameAvatar"), "Ann");
    EXPECT_EQ(again->getInt("LevelToPlay"), 3);
}

TEST_F(SqlitePreferenceStoreTest, UnusableLocationFallsBackToMemory) {
    // A regular file where the folder should be: no folder can be made, even as root.
    writeBytes(dir / "blocker", "x");
    auto s = open(dir / "blocker" / "sub" / "prefs.db");
    EXPECT_FALSE(s->savesToFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("without saving"));
    s->setFloat("volume", 0.5f);
    s->setInt("TotalCash", 10);
    EXPECT_FLOAT_EQ(s->getFloat("volume"), 0.5f);
    EXPECT_EQ(s->getInt("TotalCash"), 10);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
