#include "platform/core/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace cb {

namespace {

// Marks the file as ours, so that a foreign database at our path is recognised as such.
constexpr int kApplicationId = 0x43427573;
constexpr int kSchemaVersion = 1;
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

using Values = std::map<std::string, MemoryPreferenceStore::Value, std::less<>>;

std::string errorOf(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Runs a statement that yields at most one value and returns it as text ("" if none).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(t);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

enum class Schema { Fresh, Ours, Foreign, Newer };

int inspectSchema(sqlite3* db, Schema& schema) {
    std::string appId, version, tables;
    int rc = queryText(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryText(db, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc != SQLITE_OK) return rc;
    int id = std::atoi(appId.c_str());
    int ver = std::atoi(version.c_str());
    if (id == 0 && ver == 0 && tables == "0")
        schema = Schema::Fresh;
    else if (id != kApplicationId)
        schema = Schema::Foreign;
    else if (ver > kSchemaVersion)
        schema = Schema::Newer;
    else if (ver == kSchemaVersion)
        schema = Schema::Ours;
    else
        schema = Schema::Foreign;
    return SQLITE_OK;
}

/// Reads every row; a row that breaks the type rules counts as damage.
int readRows(sqlite3* db, Values& out, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db, rc);
        return rc;
    }
    Values values;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        int type = sqlite3_column_int(stmt, 1);
        int storage = sqlite3_column_type(stmt, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                break;
            values.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
        } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
            values.insert_or_assign(std::move(key),
                                    static_cast<float>(sqlite3_column_double(stmt, 2)));
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            // SQLite keeps no NaN: it stores NULL instead.
            values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            auto t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            values.insert_or_assign(
                std::move(key),
                std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
        } else {
            break;
        }
    }
    if (rc == SQLITE_ROW) {
        why = "a stored value does not match its type";
        rc = SQLITE_CORRUPT;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    } else {
        why = errorOf(db, rc);
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) out = std::move(values);
    return rc;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// SQLite binds a null pointer as NULL, and an empty view may carry one.
const char* textOf(std::string_view v) {
    return v.data() ? v.data() : "";
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
    return std::filesystem::path(p.string() + suffix);
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, LogFn logLine)
    : file_(std::move(file)), log_(std::move(logLine)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        runFromMemory("cannot create its folder: " + ec.message());
        return;
    }

    // SQLite's own locks keep one write atomic, not two games apart: a second copy would
    // overwrite the first one's progress key by key. One holder of the file at a time.
    lockFd_ = ::open(withSuffix(file_, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        runFromMemory(std::string("cannot create its lock file: ") + std::strerror(errno));
        return;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (err == EWOULDBLOCK) {
            log("Another copy of the game is running; this copy's progress will not be saved");
            loadCopyReadOnly();
        } else {
            runFromMemory(std::string("cannot lock it: ") + std::strerror(err));
        }
        return;
    }

    std::string why;
    Opened opened = openFile(why);
    if (opened == Opened::Damaged) {
        closeFile();
        if (!moveAside(why)) return;
        opened = openFile(why);
        // A file we have just created cannot be damaged; anything else now is an I/O fault.
        if (opened == Opened::Damaged) opened = Opened::Failed;
    }
    if (opened == Opened::Failed) {
        closeFile();
        runFromMemory(why);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    closeFile();
    if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

SqlitePreferenceStore::Opened SqlitePreferenceStore::openFile(std::string& why) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = errorOf(db_, code);
        return isDamage(code) ? Opened::Damaged : Opened::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return Opened::Failed;
    }
    sqlite3_busy_timeout(db_, 2000);

    std::string check;
    rc = queryText(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        why = "integrity check: " + check;
        return Opened::Damaged;
    }

    Schema schema{};
    rc = inspectSchema(db_, schema);
    if (rc != SQLITE_OK) return fail(rc);
    switch (schema) {
        case Schema::Foreign:
            why = "it is not a preferences file of this game";
            return Opened::Damaged;
        case Schema::Newer:
            // Keep it for the newer build that wrote it; this one plays without saving.
            why = "it was written by a newer version of the game";
            return Opened::Failed;
        case Schema::Fresh: {
            // One transaction: a crash leaves either no table or the whole schema.
            const std::string create =
                "BEGIN IMMEDIATE;"
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                " type INTEGER NOT NULL CHECK (type BETWEEN 1 AND 3), value ANY) STRICT, WITHOUT "
                "ROWID;"
                "PRAGMA application_id = " +
                std::to_string(kApplicationId) +
                ";"
                "PRAGMA user_version = " +
                std::to_string(kSchemaVersion) +
                ";"
                "COMMIT;";
            char* err = nullptr;
            rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, &err);
            if (rc != SQLITE_OK) {
                why = err ? err : sqlite3_errstr(rc);
                sqlite3_free(err);
                return Opened::Failed;
            }
            break;
        }
        case Schema::Ours:
            break;
    }

    // Only a file known to be ours may be changed. WAL with synchronous=NORMAL: a commit is
    // in the log before the write returns (so it outlives a killed process) without an fsync
    // per write.
    std::string mode;
    rc = queryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        why = "cannot switch to write-ahead logging (" + mode + ")";
        return Opened::Failed;
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    Values values;
    rc = readRows(db_, values, why);
    if (rc != SQLITE_OK)
        return isDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? Opened::Damaged : Opened::Failed;
    cache_.load(std::move(values));
    return prepareStatements(why) ? Opened::Ok : Opened::Failed;
}

bool SqlitePreferenceStore::prepareStatements(std::string& why) {
    const char* upsert =
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
    int rc = sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT,
                                &deleteAll_, nullptr);
    if (rc != SQLITE_OK) why = errorOf(db_, rc);
    return rc == SQLITE_OK;
}

void SqlitePreferenceStore::closeFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    upsert_ = deleteAll_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqlitePreferenceStore::runFromMemory(const std::string& why) {
    log("Cannot open the preferences file " + file_.string() + " (" + why +
        "); playing on without saving progress");
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    loadCopyReadOnly();
}

void SqlitePreferenceStore::loadCopyReadOnly() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        Schema schema{};
        Values values;
        std::string why;
        if (inspectSchema(db, schema) == SQLITE_OK && schema == Schema::Ours &&
            readRows(db, values, why) == SQLITE_OK)
            cache_.load(std::move(values));
    }
    sqlite3_close(db);
}

bool SqlitePreferenceStore::moveAside(const std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = withSuffix(file_, ".damaged-" + utcStamp());
    fs::path aside = base;
    // Two damaged files in one second must not overwrite each other.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n)
        aside = withSuffix(base, std::string(1, '-').append(std::to_string(n)));

    fs::rename(file_, aside, ec);
    if (ec) {
        runFromMemory("it is damaged (" + why + ") and cannot be moved aside: " + ec.message());
        return false;
    }
    // The logs belong to the damaged file: left here they would be replayed into the new one.
    for (const char* companion : {"-wal", "-journal"}) {
        fs::path from = withSuffix(file_, companion);
        if (fs::exists(from, ec)) fs::rename(from, withSuffix(aside, companion), ec);
        if (fs::exists(from, ec)) fs::remove(from, ec);
    }
    fs::remove(withSuffix(file_, "-shm"), ec);
    log("The preferences file " + file_.string() + " was damaged (" + why + "); moved it to " +
        aside.string() + " and starting from empty preferences");
    return true;
}

sqlite3_stmt* SqlitePreferenceStore::beginPut(std::string_view key, int type) {
    if (!upsert_) return nullptr;
    sqlite3_reset(upsert_);
    // The bound texts only need to live until the step, which happens before we return.
    sqlite3_bind_text(upsert_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, type);
    return upsert_;
}

void SqlitePreferenceStore::finish(sqlite3_stmt* stmt, std::optional<std::string_view> key) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt);
        if (writesFailing_) log("Saving preferences works again");
        writesFailing_ = false;
        return;
    }
    // The game goes on from memory; say it once, not on every write.
    if (!writesFailing_) {
        std::string what =
            key ? std::string("\"").append(*key).append("\"") : std::string("the wipe");
        log("Cannot save " + what + " to the preferences file " + file_.string() + ": " +
            errorOf(db_, rc));
    }
    writesFailing_ = true;
    sqlite3_reset(stmt);
}

void SqlitePreferenceStore::log(const std::string& line) const {
    if (log_) log_(line);
}

std::int32_t SqlitePreferenceStore::getInt(std::string_view key) const {
    return cache_.getInt(key);
}
float SqlitePreferenceStore::getFloat(std::string_view key) const {
    return cache_.getFloat(key);
}
std::string SqlitePreferenceStore::getString(std::string_view key) const {
    return cache_.getString(key);
}
PreferenceStore::Type SqlitePreferenceStore::typeOf(std::string_view key) const {
    return cache_.typeOf(key);
}

void SqlitePreferenceStore::setInt(std::string_view key, std::int32_t value) {
    cache_.setInt(key, value);
    if (sqlite3_stmt* s = beginPut(key, kTypeInt)) {
        sqlite3_bind_int(s, 3, value);
        finish(s, key);
    }
}

void SqlitePreferenceStore::setFloat(std::string_view key, float value) {
    cache_.setFloat(key, value);
    if (sqlite3_stmt* s = beginPut(key, kTypeFloat)) {
        sqlite3_bind_double(s, 3, static_cast<double>(value));
        finish(s, key);
    }
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
    cache_.setString(key, value);
    if (sqlite3_stmt* s = beginPut(key, kTypeString)) {
        sqlite3_bind_text(s, 3, textOf(value), static_cast<int>(value.size()), SQLITE_STATIC);
        finish(s, key);
    }
}

void SqlitePreferenceStore::wipe() {
    cache_.wipe();
    if (deleteAll_) finish(deleteAll_, std::nullopt);
}

}  // namespace cb
