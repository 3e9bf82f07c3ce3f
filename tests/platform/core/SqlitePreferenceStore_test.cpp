/*
 * Exercises the SQLite-backed store on real files and checks what is still there after a reopen, a
 * kill, refused writes, damage or a second copy. Each test has its own temporary folder, and the
 * store's messages collect in lines, which tests clear before the opening they want to judge.
 * Where many keys matter, a MemoryPreferenceStore receives the same writes as the real one and
 * sameState compares the two. Other helpers build faulty files or read the file through a separate
 * SQLite connection, and two tests fork a child process so that it can be killed or run without
 * privileges.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/SqlitePreferenceStore.h"
#include "platform/core/FaultyVfs.h"

namespace fs = std::filesystem;
using cb::MemoryPreferenceStore;
using cb::PreferenceStore;
using cb::SqlitePreferenceStore;
using cb::test::FaultyVfs;
using testing::HasSubstr;
using Type = PreferenceStore::Type;

namespace {

// Reads the whole file unaltered; a file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Appends to the full name and does not replace the extension: prefs.db becomes prefs.db-wal, the
// name SQLite gives its write-ahead log.
fs::path withSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

// The stream is a temporary, so the file is flushed and closed by the time this returns.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Lists the files set aside as damaged. A log set aside with its database is skipped, so that one
// incident counts as one copy.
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
    // Only the listed keys are compared; an extra key in either store goes unnoticed.
    for (const auto& k : keys) {
        if (a.typeOf(k) != b.typeOf(k))
            return ::testing::AssertionFailure() << "type of " << k << " differs";
        // All three getters are compared whatever the type is, so a difference in how a mistyped
        // read answers shows up as well.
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
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer. A
        // failed ASSERT here keeps the test body from running.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<SqlitePreferenceStore> open(const fs::path& at) {
        // The message callback captures the fixture, so a store must not outlive the test; the
        // tests hold them in locals.
        return std::make_unique<SqlitePreferenceStore>(
            at, [this](const std::string& l) { lines.push_back(l); });
    }
    std::unique_ptr<SqlitePreferenceStore> open() { return open(file); }

    fs::path dir, file;
    std::vector<std::string> lines;
};

TEST_F(SqlitePreferenceStoreTest, ValuesAndTypesSurviveReopen) {
    // None of the three parent folders exists, so the store has to create them before it can save.
    file = dir / "not" / "yet" / "there" / "prefs.db";
    MemoryPreferenceStore expected;
    {
        auto s = open();
        EXPECT_TRUE(s->savesToFile());
        // The same writes go to the real store and to the model, so the expected state needs no
        // second list. The casts give the two pointers the common type the braced list needs.
        for (PreferenceStore* p :
             {static_cast<PreferenceStore*>(s.get()), static_cast<PreferenceStore*>(&expected)}) {
            p->setInt("TotalCash", 2999);
            p->setInt("min", std::numeric_limits<std::int32_t>::min());
            p->setInt("max", std::numeric_limits<std::int32_t>::max());
            p->setFloat("volume", 0.1f);
            // Values that a careless storage format would lose: the smallest denormal float, a NaN
            // (SQLite turns a bound NaN into NULL), an infinity, and below them a string with a
            // zero byte inside, passed with its length of 3.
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
        // The text "1" is not converted: a getter of another type gives its default.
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
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SqlitePreferenceStoreTest, WipeSurvivesReopen) {
    {
        auto s = open();
        s->setInt("TotalCash", 500);
        s->setString("NameAvatar", "Ann");
        s->wipe();
        EXPECT_EQ(s->typeOf("TotalCash"), Type::Missing);
        // Written after the wipe, so the reopen below also shows that the wipe took effect in
        // order and did not swallow later writes.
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
    // Seven keys, k0 to k6, so each is overwritten again and again.
    const std::string key = keyName(i % 7);
    if (i % 89 == 88) {
        s.wipe();
        return;
    }
    // A key comes round every 7 writes, which raises the sum by 8, so its type changes each time:
    // for k0, write 0 is an int (0 % 3 = 0), write 7 a string (8 % 3 = 2) and write 14 a float (16
    // % 3 = 1).
    switch ((i / 7 + i) % 3) {
        case 0:
            s.setInt(key, i * 31 - 1000);
            break;
        case 1:
            s.setFloat(key, static_cast<float>(i) * 0.37f);
            break;
        default:
            // The padding runs from 0 to 299 characters, so rows differ in size and overwrites do
            // not simply fit the old space.
            s.setString(
                key, "value " + std::to_string(i) + std::string(static_cast<size_t>(i % 300), 'x'));
    }
}

void copyInto(const PreferenceStore& from, MemoryPreferenceStore& to,
              const std::vector<std::string>& keys) {
    // Emptied first, so that afterwards the target holds the listed keys of the source and nothing
    // else; a missing key stays missing.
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

// Each round a child writes in a fixed order and reports each finished write through a pipe until
// it is killed. The parent replays the reported writes on a model and compares it with the
// reopened file. The file carries over from round to round.
TEST_F(SqlitePreferenceStoreTest, AcknowledgedWritesSurviveKill) {
    std::vector<std::string> keys;
    for (int k = 0; k < 7; ++k) keys.push_back(keyName(k));
    // Seeds only the delays before the kill. The trace prints it, but where a kill lands also
    // depends on the machine's timing.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    long totalAcks = 0;

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        MemoryPreferenceStore model;
        {
            // The model starts from what the file holds now, which settles whether the unreported
            // write of the last round landed. The scope closes this store before the fork, because
            // a second opener would run from memory only.
            auto s = open();
            ASSERT_TRUE(s->savesToFile());
            copyInto(*s, model, keys);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Gives each round its own write numbers: round 2 starts at 2000. Child and parent both
        // derive a write from base + i, so only i has to travel through the pipe.
        const int base = round * 1000;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SqlitePreferenceStore s(file, {});
            for (int i = 0; i < 1000; ++i) {
                applyWrite(s, base + i);
                // Sent after the write has returned, so a number in the pipe means that the store
                // had finished with it. At most 1000 ints go in, which a pipe holds without making
                // the child wait.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
            // _exit skips destructors and exit handlers, so the child does not run the parent's
            // test cleanup.
            _exit(0);  // not reached in practice: the parent kills it long before
        }
        // The parent must drop its copy of the write end, or the read loop after the kill would
        // never see the end of the pipe and would hang.
        close(fds[1]);
        int last = -1, got = 0;
        // Round 0 kills before the store can even have opened; the rest land anywhere. Odd
        // rounds first wait for an acknowledged write, so a slow, busy machine still has its
        // kills land mid-stream.
        if (round % 2 == 1 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
        std::this_thread::sleep_for(std::chrono::microseconds(round == 0 ? 0 : rng() % 15000));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that its hold on the file is released before
        // the store is opened again.
        waitpid(pid, &status, 0);
        while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
        close(fds[0]);
        // With nothing acknowledged last is -1, which adds 0.
        totalAcks += last + 1;

        // The write after the last acknowledged one may or may not have landed.
        for (int i = 0; i <= last; ++i) applyWrite(model, base + i);
        MemoryPreferenceStore modelPlusOne;
        copyInto(model, modelPlusOne, keys);
        // With last = 4 the model holds writes 0 to 4 and this copy 0 to 5. A kill between the
        // commit and the report leaves the second state, so either one is accepted.
        applyWrite(modelPlusOne, base + last + 1);

        lines.clear();
        auto s = open();
        EXPECT_TRUE(s->savesToFile());
        // Recovery after a kill is ordinary work for the store and must not be reported as damage.
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_TRUE(sameState(*s, model, keys) || sameState(*s, modelPlusOne, keys))
            << "after " << last + 1 << " acknowledged writes";
        // Later rounds build on this file, so their failures would only repeat the first one.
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
    // Read after the scope has closed the store; while it is open, the newest rows may still be
    // only in the write-ahead log.
    std::string bytes = readBytes(at);
    fs::remove(at);
    return bytes;
}

// A sound SQLite file that lacks the game's table, so SQLite itself finds nothing wrong with it.
// It is removed afterwards so that the path can be used again.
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
    // A fixed seed, so the garbage is the same in every run.
    std::mt19937 rng(5);
    std::string garbage(5000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());

    // The cases fail at different depths: bytes that are no database, a file missing pages its
    // header counts, one cut at 60 bytes within SQLite's 100-byte header, and a sound database
    // with foreign contents.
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
            // key7 was in the store the truncated cases were cut from; after a reset not even rows
            // that might still be readable come back.
            EXPECT_EQ(s->typeOf("key7"), Type::Missing);
            ASSERT_EQ(lines.size(), 1u);
            const auto aside = damagedCopies(at.parent_path());
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_THAT(lines[0], HasSubstr("damaged"));
            EXPECT_THAT(lines[0], HasSubstr(aside[0].string()));
            // Compared inside EXPECT_TRUE, so that a mismatch does not print the whole binary
            // file.
            EXPECT_TRUE(readBytes(aside[0]) == c.bytes) << "the damaged file was changed";
            // Written to the fresh file that took the damaged one's place; the reopening below
            // must find it there and have nothing to report.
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
    // Opening is what moves the file aside. Closing at once releases the fresh store, so the next
    // line can overwrite it with a second damaged file.
    open(at).reset();
    writeBytes(at, "second");
    open(at).reset();
    std::vector<std::string> kept;
    for (const auto& p : damagedCopies(at.parent_path())) kept.push_back(readBytes(p));
    EXPECT_THAT(kept, testing::UnorderedElementsAre("first", "second"));
}

TEST_F(SqlitePreferenceStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    // SQLite itself treats a file of zero length as a new, empty database.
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
        // The second copy starts from the progress saved so far, although the first still has the
        // file open.
        EXPECT_EQ(second->getInt("TotalCash"), 700);
        EXPECT_EQ(second->getString("NameAvatar"), "Ann");
        second->setInt("TotalCash", 5);
        EXPECT_EQ(second->getInt("TotalCash"), 5);
        second->wipe();
        first->setInt("TotalCash", 800);
        EXPECT_EQ(first->getInt("TotalCash"), 800);
        // The second works on its own copy: after its wipe it does not see the 800 that the first
        // has just saved.
        EXPECT_EQ(second->getInt("TotalCash"), 0);
    }
    // Written after the second store has closed, which must not have disturbed the first one's
    // hold on the file.
    first->setInt("LevelToPlay", 3);
    first.reset();

    lines.clear();
    auto again = open();
    EXPECT_TRUE(again->savesToFile());
    EXPECT_TRUE(lines.empty());
    // 800 and not 5 or a missing key: neither the second copy's write nor its wipe reached the
    // file.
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
    // Still one message: the failure is told at opening and not again for each write.
    EXPECT_EQ(lines.size(), 1u);
}

// Writes the disk refuses stay pending and reach the file once it takes writes again: with
// the next write, or when the store closes. Nothing is lost and the order of events is told.
TEST_F(SqlitePreferenceStoreTest, RefusedWritesArePendingUntilTheDiskTakesThemAgain) {
    const struct {
        const char* name;
        int code;
        bool recoverByWrite;  // else by closing
    } cases[] = {
        {"disk full, then a write", SQLITE_FULL, true},
        {"disk full, then closing", SQLITE_FULL, false},
        {"I/O error, then a write", SQLITE_IOERR_WRITE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        std::vector<bool> changes;
        {
            // Declared before the store, so it is destroyed after it: the store's closing writes
            // still go through this file system.
            FaultyVfs vfs;
            auto s = open();
            s->onSavingChanged = [&](bool failing) { changes.push_back(failing); };
            s->setInt("TotalCash", 100);
            // The first setInt has already reached the file; from the next write on the disk
            // refuses each one.
            vfs.failFrom(1, c.code);
            s->setInt("TotalCash", 600);
            s->setInt("DayLevelsCompleted", 3);
            EXPECT_TRUE(s->writesFailing());
            EXPECT_TRUE(s->hasUnsavedChanges());
            EXPECT_EQ(s->getInt("TotalCash"), 600);  // play goes on from memory
            vfs.heal();
            // Without this write nothing prompts the store to try again until the end of the
            // scope, where closing has to deliver the pending values.
            if (c.recoverByWrite) {
                s->setInt("LevelsCompleted", 3);
                EXPECT_FALSE(s->writesFailing());
                EXPECT_FALSE(s->hasUnsavedChanges());
            }
        }
        // Two writes were refused but failing is announced once: the callback reports changes of
        // state, not single writes.
        EXPECT_EQ(changes, (std::vector<bool>{true, false}));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_THAT(lines[0], HasSubstr("Cannot save \"TotalCash\""));
        EXPECT_EQ(lines[1], "Saving preferences works again");
        lines.clear();
        // The faulty file system is gone by now, so this reads the file through the ordinary one.
        auto s = open();
        EXPECT_EQ(s->getInt("TotalCash"), 600);
        EXPECT_EQ(s->getInt("DayLevelsCompleted"), 3);
        EXPECT_EQ(s->getInt("LevelsCompleted"), c.recoverByWrite ? 3 : 0);
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
}

// A batch reaches the file whole or not at all, wherever in its commit the disk gives out.
TEST_F(SqlitePreferenceStoreTest, ABatchLandsWholeOrNotAtAll) {
    // Asks the file itself over a separate read-only connection, bypassing the store's memory.
    // Reads pass through the faulty file system, so this works while writes fail. A missing row
    // gives -1, which matches neither expected value.
    auto fileHolds = [&](const char* key) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    int commitWrites = 0;
    // The number of writes in a commit is not known beforehand. The first pass always runs and
    // measures it; the later passes then move the failure to write 2, 3 and so on up to that
    // number.
    for (int failAt = 1; failAt == 1 || failAt <= commitWrites; ++failAt) {
        SCOPED_TRACE("failing write " + std::to_string(failAt));
        fs::remove_all(dir);
        fs::create_directories(dir);
        FaultyVfs vfs;
        auto s = open();
        s->setInt("LevelsCompleted", 4);
        s->setInt("DayLevelsCompleted", 4);
        const int before = vfs.writes();
        vfs.failFrom(failAt, SQLITE_IOERR_WRITE);
        {
            // The batch ends with this scope, which is when its writes go out and meet the
            // failure; until then the file keeps the old 4.
            PreferenceStore::Batch together(*s);
            s->setInt("LevelsCompleted", 5);
            s->setInt("DayLevelsCompleted", 5);
            EXPECT_EQ(fileHolds("LevelsCompleted"), 4) << "written before the batch ended";
        }
        if (failAt == 1) {
            vfs.heal();
            s->setInt("probe", 1);  // the failed batch goes out with it
            // Leaves out the one write that was refused. If 6 writes were asked for since before,
            // 5 did the work, and the loop covers failures at 1 to 5. The probe travels along, so
            // the range reaches at least to the end of the batch.
            commitWrites = vfs.writes() - before - 1;
            ASSERT_GT(commitWrites, 0);
        }
        // Read while the store is still open, so that its closing cannot change the answer. Both 4
        // and both 5 are fine; one of each would mean a torn batch.
        const int total = fileHolds("LevelsCompleted"), day = fileHolds("DayLevelsCompleted");
        EXPECT_EQ(total, day) << "a counter without the other";
        EXPECT_TRUE(total == 4 || total == 5);
    }
}

// Changes a file without the store's knowledge. A failed statement is reported with its text; a
// failed open ends only this helper, not the test that called it.
void sql(const fs::path& at, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << statements;
    sqlite3_free(err);
    sqlite3_close(db);
}

std::string pragma(const fs::path& at, const char* which) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(at.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, which, -1, &st, nullptr);
    // The first column of the first row is the answer; no row or a NULL gives an empty string.
    std::string out = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)
                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                          : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A store of the game with five same-length keys, closed (so all of it is in the main file).
void goodStore(const fs::path& at) {
    SqlitePreferenceStore s(at, {});
    s.setInt("Alpha", 1);
    s.setInt("Bravo", 2);
    s.setInt("Charl", 3);
    s.setInt("Delta", 4);
    s.setString("NameAvatar", "Ann");
}

// Rows out of key order: the bytes of two keys swapped on their page. A quick check passes it.
void outOfOrder(const fs::path& at) {
    goodStore(at);
    std::string bytes = readBytes(at);
    // Both places are found before either is changed; after the first replacement a search for
    // Delta could hit the wrong one. The equal key lengths leave the page layout intact.
    const auto b = bytes.find("Bravo"), d = bytes.find("Delta");
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(d, std::string::npos);
    // Only the keys move, not their values: the order becomes Alpha, Delta, Charl, Bravo, with 2
    // now behind Delta and 4 behind Bravo. That is why the case below expects only Alpha and Charl
    // to keep their values.
    bytes.replace(b, 5, "Delta");
    bytes.replace(d, 5, "Bravo");
    writeBytes(at, bytes);
    ASSERT_EQ(pragma(at, "PRAGMA quick_check"), "ok") << "the fixture no longer shows the fault";
}

// Each file a store may find at its path, what it must keep and what it must say.
TEST_F(SqlitePreferenceStoreTest, HostileFilesKeepWhatCanBeReadAndSaySo) {
    using Opening = SqlitePreferenceStore::Opening;
    const fs::path scratch = dir / "scratch.db";
    const std::string real = realStoreBytes(scratch);
    std::mt19937 rng(11);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    // Ends the altered-constraint fixture below with a row of the int type, the one expected to
    // survive the repair.
    const std::string aRow = "INSERT INTO prefs VALUES ('Alpha', 1, 1);";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        Opening opening;
        // Keys left out of this list are not checked. A value that cannot be kept may be listed
        // with its default: Bravo holding "lots" must read 0, while Bravo holding the text "42"
        // must read 42.
        std::vector<std::pair<std::string, int>> kept;  // int keys and their values
        // Null means that the store must say nothing at all.
        const char* says;                                // a line holds this
        bool aside;                                      // the original is kept beside
        // False also skips the second opening, since nothing was saved that could be read back.
        bool savesAfter;
    } cases[] = {
        {"truncated", [&](const fs::path& at) { writeBytes(at, real.substr(0, real.size() / 3)); },
         Opening::Reset, {}, "was damaged", true, true},
        {"random bytes", [&](const fs::path& at) { writeBytes(at, noise); }, Opening::Reset, {}, "was damaged", true, true},
        {"another program's database", [&](const fs::path& at) { writeBytes(at, foreignDatabaseBytes(at)); },
         Opening::Reset, {}, "not a preferences file of this game", true, true},
        {"rows out of key order", outOfOrder, Opening::Repaired, {{"Alpha", 1}, {"Charl", 3}}, "integrity check", true,
         true},
        {"an altered check constraint",
         [&](const fs::path& at) {
             sql(at, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type BETWEEN 1 "
                     "AND 9), value ANY) STRICT, WITHOUT ROWID; PRAGMA application_id = 1128428915;"
                     "PRAGMA user_version = 1; INSERT INTO prefs VALUES ('Bravo', 7, 2);" + aRow);
         },
         Opening::Repaired, {{"Alpha", 1}}, "its table is not the one this game writes", true, true},
        {"a trigger added to the game's table",
         [&](const fs::path& at) {
             goodStore(at);
             // This trigger empties the table after each insert, so going on with the table as it
             // stands would lose everything saved.
             sql(at, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
         },
         Opening::Repaired, {{"Alpha", 1}, {"Delta", 4}}, "its table is not the one this game writes", true, true},
        {"text in an int key",
         [&](const fs::path& at) { goodStore(at), sql(at, "UPDATE prefs SET value = 'lots' WHERE key = 'Bravo';"); },
         Opening::Repaired, {{"Alpha", 1}, {"Charl", 3}, {"Bravo", 0}},
         "Left out the stored value of \"Bravo\": the text \"lots\" is not a whole number", true, true},
        {"2^40 in an int key",
         [&](const fs::path& at) { goodStore(at), sql(at, "UPDATE prefs SET value = 1099511627776 WHERE key = 'Bravo';"); },
         Opening::Repaired, {{"Alpha", 1}, {"Delta", 4}}, "Left out the stored value of \"Bravo\": 1099511627776", true,
         true},
        {"a blob for the name",
         [&](const fs::path& at) { goodStore(at), sql(at, "UPDATE prefs SET value = x'00ff' WHERE key = 'NameAvatar';"); },
         Opening::Repaired, {{"Alpha", 1}, {"Delta", 4}}, "Left out the stored value of \"NameAvatar\"", true, true},
        {"a number as text in an int key",
         [&](const fs::path& at) { goodStore(at), sql(at, "UPDATE prefs SET value = '42' WHERE key = 'Bravo';"); },
         Opening::Clean, {{"Alpha", 1}, {"Bravo", 42}}, "read the text \"42\" as the number 42", false, true},
        {"a newer version's file",
         [&](const fs::path& at) { goodStore(at), sql(at, "PRAGMA user_version = 2;"); },
         Opening::Newer, {}, "newer version of the game", false, false},
        {"an orphan write-ahead log",
         [&](const fs::path& at) {
             {
                 // The log is copied while the store is open, since closing would normally remove
                 // it. It then lies beside a database that does not exist, and its contents must
                 // not be taken for progress.
                 SqlitePreferenceStore s(scratch, {});
                 s.setInt("Alpha", 1);
                 fs::copy_file(withSuffix(scratch, "-wal"), withSuffix(at, "-wal"));
             }
             fs::remove(scratch);
         },
         Opening::Clean, {}, nullptr, false, true},
        {"a directory in its place", [](const fs::path& at) { fs::create_directory(at); }, Opening::Unusable, {},
         "is not a regular file (it is a directory)", false, false},
        {"a named pipe in its place", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
         Opening::Unusable, {}, "is not a regular file (it is a named pipe)", false, false},
        {"a named pipe as its log",
         [](const fs::path& at) {
             // The database itself is sound and only its log is a pipe. Opening a pipe can wait
             // for another process at the other end, so the store has to check the kind of file
             // before opening it.
             goodStore(at);
             ASSERT_EQ(mkfifo(withSuffix(at, "-wal").c_str(), 0644), 0);
         },
         Opening::Unusable, {}, "-wal is not a regular file (it is a named pipe)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directories(folder);
        const fs::path at = folder / "prefs.db";
        c.make(at);
        lines.clear();
        {
            auto s = open(at);
            EXPECT_EQ(s->opening(), c.opening);
            EXPECT_EQ(s->savesToFile(), c.savesAfter);
            for (const auto& [key, value] : c.kept) EXPECT_EQ(s->getInt(key), value) << key;
            if (c.says) {
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(c.says) != std::string::npos; }))
                    << "no line says: " << c.says;
            } else {
                EXPECT_TRUE(lines.empty()) << lines.front();
            }
            EXPECT_EQ(damagedCopies(folder).size(), c.aside ? 1u : 0u);
            // Done in every case, so a store that cannot save must still accept a write; where
            // saving works, the next opening looks for this value.
            s->setInt("Written", 7);
        }
        if (!c.savesAfter) continue;
        // The mended file is the game's own: the next start finds nothing to say.
        lines.clear();
        auto again = open(at);
        EXPECT_EQ(again->opening(), Opening::Clean);
        EXPECT_EQ(again->getInt("Written"), 7);
        for (const auto& [key, value] : c.kept) EXPECT_EQ(again->getInt(key), value) << key;
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
}

// The fault a quick check misses: an update after it must be read back at the next start.
TEST_F(SqlitePreferenceStoreTest, AnUpdateToAFileWithRowsOutOfOrderIsReadBack) {
    outOfOrder(file);
    // The temporary store is opened, written to and closed within this statement, so the repair
    // and the update are both in the file before the next opening.
    open()->setInt("Bravo", 40);
    auto s = open();
    // A search that trusts the key order can miss Bravo among the misplaced rows, so an update
    // made without a repair could be lost.
    EXPECT_EQ(s->getInt("Bravo"), 40);
    EXPECT_EQ(pragma(file, "PRAGMA integrity_check"), "ok");
}

// A read-only folder holding a store as a killed game leaves it (its newest values still in
// the write-ahead log, no index file beside it): the real progress is shown, nothing is
// written there, and the store says it cannot save.
TEST_F(SqlitePreferenceStoreTest, AReadOnlyFolderShowsTheRealProgress) {
    const fs::path ro = dir / "read-only";
    fs::create_directories(ro);
    {
        auto s = open();
        s->setInt("TotalCash", 4321);
        s->setInt("LevelsCompleted", 7);
        // Both files are copied while the store is open, because closing it would move the log's
        // contents into the main file and leave nothing to test.
        fs::copy_file(file, ro / "prefs.db");
        fs::copy_file(withSuffix(file, "-wal"), ro / "prefs.db-wal");
    }
    // Makes sure that the fixture really has values in its log. The modes set below let an
    // unprivileged child reach and read the files but not create any in the folder.
    ASSERT_GT(fs::file_size(ro / "prefs.db-wal"), 0u);
    ::chmod(dir.c_str(), 0755);
    ::chmod((ro / "prefs.db").c_str(), 0644);
    ::chmod((ro / "prefs.db-wal").c_str(), 0644);
    ::chmod(ro.c_str(), 0555);

    // Root writes anywhere: the store is opened by a child that gives that up first.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // The group is given up first: once the user id has changed, the process may no longer
        // change its group. The distinct exit codes tell the parent which step failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
        SqlitePreferenceStore s(ro / "prefs.db", {});
        // Checks made in the child would not count in the parent's test run, so the child only
        // sends back what it saw and the parent judges it.
        const int got[4] = {s.getInt("TotalCash"), s.getInt("LevelsCompleted"), s.savesToFile() ? 1 : 0,
                            static_cast<int>(s.opening())};
        if (write(fds[1], got, sizeof got) != sizeof got) _exit(8);
        _exit(0);
    }
    close(fds[1]);
    int got[4] = {-1, -1, -1, -1};
    // If the child dies early the pipe ends and the read comes up short, so it does not hang. The
    // exit status is then checked first, because it tells more about the cause.
    const bool read4 = read(fds[0], got, sizeof got) == sizeof got;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ASSERT_TRUE(read4);
    EXPECT_EQ(got[0], 4321);
    EXPECT_EQ(got[1], 7);
    EXPECT_EQ(got[2], 0);
    EXPECT_EQ(got[3], static_cast<int>(SqlitePreferenceStore::Opening::ReadOnly));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(ro)) names.push_back(e.path().filename().string());
    // The exact listing shows that the store left no index file, journal or damaged copy behind,
    // and removed nothing.
    EXPECT_THAT(names, testing::UnorderedElementsAre("prefs.db", "prefs.db-wal"));
    ::chmod(ro.c_str(), 0755);
}

}  // namespace
