#include "platform/core/SqlitePreferenceStore.h"

#include "platform/core/AppIdentity.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/FileSync.h"

namespace cb {

namespace {

// Marks the file as ours, so that a foreign database at our path is recognised as such.
constexpr int kApplicationId = 0x43427573;
constexpr int kSchemaVersion = 1;
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;
// The table exactly as this game creates it; a file with anything else is not ours to trust.
constexpr const char* kTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type BETWEEN 1 "
    "AND 3), value ANY) STRICT, WITHOUT ROWID";
// A store holds a few dozen keys; past this size the full integrity check is not worth it.
constexpr std::uintmax_t kFullCheckBytes = 1 << 20;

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

// Nothing in a file may run code of its own or bend the engine's rules for us.
void harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// Altered: marked as ours, but its schema is not the one this game writes.
enum class Schema { Fresh, Ours, Altered, Foreign, Newer };

int inspectSchema(sqlite3* db, Schema& schema) {
    std::string appId, version;
    int rc = queryText(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return rc;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int objects = 0;
    bool ourTable = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++objects;
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        ourTable = text(0) == "table" && text(1) == "prefs" && text(2) == kTableSql;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    const int id = std::atoi(appId.c_str());
    const int ver = std::atoi(version.c_str());
    if (id == 0 && ver == 0 && objects == 0)
        schema = Schema::Fresh;
    else if (id != kApplicationId)
        schema = Schema::Foreign;
    else if (ver > kSchemaVersion)
        schema = Schema::Newer;
    else if (ver == kSchemaVersion)
        schema = objects == 1 && ourTable ? Schema::Ours : Schema::Altered;
    else
        schema = Schema::Foreign;
    return SQLITE_OK;
}

std::string inQuotes(std::string_view key) { return std::string("\"").append(key).append("\""); }

// Whole decimal numbers only: a stored "12abc" is not 12.
bool parseInt(std::string_view text, std::int64_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size() && !text.empty();
}

bool parseFloat(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool fitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

std::string columnText(sqlite3_stmt* stmt, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
}

/// One stored row as the value its type column names. A value of another storage class is
/// taken when it says the same thing (the text "42" for an int); `note` then says so. Null
/// when the row cannot be read as its type; `note` says why.
std::optional<MemoryPreferenceStore::Value> rowValue(sqlite3_stmt* stmt, int type, std::string& note) {
    using Value = MemoryPreferenceStore::Value;
    const int storage = sqlite3_column_type(stmt, 2);
    note.clear();
    auto refuse = [&](std::string why) -> std::optional<Value> {
        note = std::move(why);
        return std::nullopt;
    };
    if (type == kTypeInt) {
        std::int64_t v = 0;
        if (storage == SQLITE_INTEGER) {
            v = sqlite3_column_int64(stmt, 2);
        } else if (storage == SQLITE_TEXT) {
            const std::string text = columnText(stmt, 2);
            if (!parseInt(text, v)) return refuse("the text \"" + text + "\" is not a whole number");
            note = "read the text \"" + text + "\" as the number " + std::to_string(v);
        } else if (storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(stmt, 2);
            if (!(std::trunc(d) == d && std::fabs(d) < 1e10))
                return refuse("the number " + std::to_string(d) + " is not a whole number");
            v = static_cast<std::int64_t>(d);
            note = "read the number " + std::to_string(d) + " as " + std::to_string(v);
        } else {
            return refuse("it holds no number");
        }
        if (!fitsInt32(v)) return refuse(std::to_string(v) + " is too large for a stored number");
        return Value(static_cast<std::int32_t>(v));
    }
    if (type == kTypeFloat) {
        // SQLite keeps no NaN: it stores NULL instead.
        if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
        double d = 0;
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            d = sqlite3_column_double(stmt, 2);
        } else if (storage == SQLITE_TEXT) {
            const std::string text = columnText(stmt, 2);
            if (!parseFloat(text, d)) return refuse("the text \"" + text + "\" is not a number");
            note = "read the text \"" + text + "\" as a number";
        } else {
            return refuse("it holds no number");
        }
        // Past float's range the game would read infinity from a finite stored number.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            return refuse(std::to_string(d) + " is too large for a stored number");
        return Value(static_cast<float>(d));
    }
    if (type == kTypeString && storage == SQLITE_TEXT) return Value(columnText(stmt, 2));
    return refuse("its value is not of its type");
}

}  // namespace

/// What could be read from a file, and what could not.
struct SqlitePreferenceStore::Salvage {
    Values values;
    std::vector<std::string> notes;  // one line per row mended or left out
    std::vector<std::string> retype;  // keys read through a conversion: written back as their type
    int skipped = 0;
    bool duplicates = false;
    bool broken = false;  // the scan stopped at damage before its end
};

namespace {

/// Reads every row it can; one bad row is left out, not the whole file.
int readRows(sqlite3* db, SqlitePreferenceStore::LogFn note, Values& values, std::vector<std::string>& retype,
             int& skipped, bool& duplicates, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db, rc);
        return rc;
    }
    std::string what;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = columnText(stmt, 0);
        if (values.count(key)) {
            // Two rows for one key: the order of the table is broken, and either may be the
            // newer one. Keep the first and say so.
            duplicates = true;
            note("Left out a second stored value of " + inQuotes(key));
            continue;
        }
        auto v = rowValue(stmt, sqlite3_column_int(stmt, 1), what);
        if (!v) {
            ++skipped;
            note("Left out the stored value of " + inQuotes(key) + ": " + what);
            continue;
        }
        if (!what.empty()) {
            note("Stored value of " + inQuotes(key) + ": " + what);
            retype.push_back(key);
        }
        values.insert_or_assign(std::move(key), std::move(*v));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    else why = errorOf(db, rc);
    sqlite3_finalize(stmt);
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

/// Empty when `p` is missing or a regular file (through links); otherwise what it is.
std::string notRegular(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return errno == ENOENT ? "" : std::string("cannot be examined: ") + std::strerror(errno);
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (S_ISFIFO(st.st_mode)) return "it is a named pipe";
    if (S_ISSOCK(st.st_mode)) return "it is a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
    return "it is not a regular file";
}

bool writable(const std::filesystem::path& p) { return ::access(p.c_str(), W_OK) == 0; }

/// A private copy of the file and its write-ahead log, so that what a read-only folder
/// holds can be read in full (reading the log needs a file beside it).
struct TempCopy {
    std::filesystem::path dir, file;
    bool make(const std::filesystem::path& from) {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::string tmpl = (fs::temp_directory_path(ec) / (appIdentity().folder + "-prefs-XXXXXX")).string();
        if (ec || !::mkdtemp(tmpl.data())) return false;
        dir = tmpl;
        file = dir / "prefs.db";
        fs::copy_file(from, file, ec);
        if (ec) return false;
        const fs::path wal = withSuffix(from, "-wal");
        if (fs::is_regular_file(wal, ec)) fs::copy_file(wal, withSuffix(file, "-wal"), ec);
        return !ec;
    }
    ~TempCopy() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, LogFn logLine)
    : file_(std::move(file)), log_(std::move(logLine)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        runFromMemory(Opening::Unusable, "cannot create its folder: " + ec.message());
        return;
    }
    // A pipe or a device at the path would hang the start or feed it without end.
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
        const std::filesystem::path p = withSuffix(file_, suffix);
        if (const std::string what = notRegular(p); !what.empty()) {
            runFromMemory(Opening::Unusable, p.string() + " is not a regular file (" + what + ")", false);
            return;
        }
    }
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";

    // SQLite's own locks keep one write atomic, not two games apart: a second copy would
    // overwrite the first one's progress key by key. One holder of the file at a time.
    lockFd_ = ::open(withSuffix(file_, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (lockFd_ < 0) {
        const int err = errno;
        runFromMemory(err == EACCES || err == EROFS || err == EPERM ? Opening::ReadOnly : Opening::Unusable,
                      std::string("cannot create its lock file: ") + std::strerror(err));
        return;
    }
    if (const int err = lockExclusive(lockFd_); err != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        if (err == EWOULDBLOCK) {
            opening_ = Opening::SecondCopy;
            log("Another copy of the game is running; this copy's progress will not be saved");
            loadCopyReadOnly();
        } else {
            runFromMemory(Opening::Unusable, std::string("cannot lock it: ") + std::strerror(err));
        }
        return;
    }

    std::string why;
    Salvage salvage;
    Opened opened = openFile(why, salvage);
    bool repairing = false;
    if (opened == Opened::Damaged) {
        closeFile();
        if (!moveAside(why, salvage.values.size())) {
            cache_.load(salvage.values);
            return;
        }
        repairing = true;
        Salvage none;
        opened = openFile(why, none);
        // A file we have just created cannot be damaged; anything else now is an I/O fault.
        if (opened == Opened::Damaged) opened = Opened::Failed;
        opening_ = salvage.values.empty() ? Opening::Reset : Opening::Repaired;
    }
    if (opened == Opened::Ok) {
        if (repairing) restore(salvage);
        // Values read through a conversion are written back as their own type.
        for (const std::string& key : salvage.retype) markPending(key);
        flush();
        return;
    }
    closeFile();
    std::error_code exists;
    const bool fileReadOnly = std::filesystem::exists(file_, exists) && !writable(file_);
    if (opened == Opened::ReadOnly || fileReadOnly || !writable(folder))
        runFromMemory(Opening::ReadOnly, why, !repairing);
    else
        runFromMemory(opened == Opened::Newer ? Opening::Newer : Opening::Unusable, why, !repairing);
    // What a damaged file still held plays on from memory.
    if (repairing) cache_.load(salvage.values);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    batchDepth_ = 0;
    flush();
    if (hasUnsavedChanges())
        log("Could not save " + std::to_string(pending_.size() + (pendingWipe_ ? 1 : 0)) +
            " changes to the preferences file " + file_.string() + " before closing it");
    closeFile();
    if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

SqlitePreferenceStore::Opened SqlitePreferenceStore::openFile(std::string& why, Salvage& salvage) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = errorOf(db_, code);
        if (isDamage(code)) return Opened::Damaged;
        return (code & 0xff) == SQLITE_READONLY ? Opened::ReadOnly : Opened::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    harden(db_);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return Opened::ReadOnly;
    }
    sqlite3_busy_timeout(db_, 2000);

    // A quick check misses rows out of key order, after which an update adds a second row for
    // its key and the value read back is the old one. The store is small: check it in full.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    std::string check;
    rc = queryText(db_, !ec && size <= kFullCheckBytes ? "PRAGMA integrity_check" : "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc);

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
            return Opened::Newer;
        case Schema::Fresh: {
            // One transaction: a crash leaves either no table or the whole schema.
            const std::string create = std::string("BEGIN IMMEDIATE;") + kTableSql +
                                       ";PRAGMA application_id = " + std::to_string(kApplicationId) +
                                       ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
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
        case Schema::Altered:
            break;
    }

    std::string readWhy;
    auto note = [this, &salvage](const std::string& l) {
        salvage.notes.push_back(l);
        log(l);
    };
    rc = readRows(db_, note, salvage.values, salvage.retype, salvage.skipped, salvage.duplicates, readWhy);
    if (rc != SQLITE_OK && !isDamage(rc) && (rc & 0xff) != SQLITE_ERROR) return fail(rc);
    salvage.broken = rc != SQLITE_OK;
    if (schema == Schema::Altered) {
        why = "its table is not the one this game writes";
        return Opened::Damaged;
    }
    if (check != "ok") {
        why = "integrity check: " + check;
        return Opened::Damaged;
    }
    if (salvage.broken) {
        why = readWhy;
        return Opened::Damaged;
    }
    if (salvage.duplicates || salvage.skipped > 0) {
        why = salvage.duplicates ? "a key is stored twice" : "a stored value does not match its type";
        return Opened::Damaged;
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
    if (const int pages = walPagesBeforeCheckpoint(); pages > 0) {
        // The log is cut back to nothing whenever it starts over after a checkpoint.
        const std::string limits = "PRAGMA wal_autocheckpoint=" + std::to_string(pages) + ";PRAGMA journal_size_limit=0";
        rc = sqlite3_exec(db_, limits.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    cache_.load(salvage.values);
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

void SqlitePreferenceStore::runFromMemory(Opening why, const std::string& reason, bool readable) {
    opening_ = why;
    log("Cannot open the preferences file " + file_.string() + " (" + reason +
        "); playing on without saving progress");
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    if (readable) loadCopyReadOnly();
}

void SqlitePreferenceStore::loadCopyReadOnly() {
    // Nothing read here is logged row by row: the file is left as it is for its owner.
    auto readFrom = [this](const std::string& uri) {
        sqlite3* db = nullptr;
        bool ok = false;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            harden(db);
            sqlite3_busy_timeout(db, 2000);
            Schema schema{};
            Values values;
            std::vector<std::string> retype;
            int skipped = 0;
            bool duplicates = false;
            std::string why;
            if (inspectSchema(db, schema) == SQLITE_OK && (schema == Schema::Ours || schema == Schema::Altered)) {
                const int rc = readRows(db, [](const std::string&) {}, values, retype, skipped, duplicates, why);
                ok = rc == SQLITE_OK || !values.empty();
                if (ok) cache_.load(std::move(values));
            }
        }
        sqlite3_close(db);
        return ok;
    };
    auto uriOf = [](const std::filesystem::path& p, const char* query) {
        char* escaped = sqlite3_mprintf("file:%s%s", p.c_str(), query);
        // A path may hold URI characters of its own: leave those paths to the plain open.
        std::string uri = escaped ? escaped : "";
        sqlite3_free(escaped);
        const std::string s = p.string();
        if (s.find_first_of("?#%") != std::string::npos) return s;
        return uri;
    };
    if (readFrom(uriOf(file_, ""))) return;
    // A read-only folder without the log's index beside the file: read a copy instead.
    TempCopy copy;
    if (copy.make(file_) && readFrom(uriOf(copy.file, ""))) return;
    // Last: the main file alone, as it is (without what its log still holds).
    readFrom(uriOf(file_, "?immutable=1"));
}

bool SqlitePreferenceStore::moveAside(const std::string& why, std::size_t kept) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = withSuffix(file_, ".damaged-" + utcStamp());
    fs::path aside = base;
    // Two damaged files in one second must not overwrite each other.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n)
        aside = withSuffix(base, std::string(1, '-').append(std::to_string(n)));

    fs::rename(file_, aside, ec);
    if (ec) {
        runFromMemory(Opening::Unusable, "it is damaged (" + why + ") and cannot be moved aside: " + ec.message());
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
        aside.string() +
        (kept ? " and kept the " + std::to_string(kept) + " values that could be read"
              : " and starting from empty preferences"));
    return true;
}

void SqlitePreferenceStore::restore(Salvage& salvage) {
    cache_.load(salvage.values);
    for (const auto& [key, value] : salvage.values) pending_.insert(key);
    salvage.retype.clear();
}

void SqlitePreferenceStore::markPending(std::string_view key) {
    if (!db_) return;
    pending_.insert(std::string(key));
}

int SqlitePreferenceStore::writeRow(const std::string& key) {
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const auto& values = cache_.values();
    auto it = values.find(key);
    if (it == values.end()) return SQLITE_OK;  // wiped since: the wipe removes its row
    if (auto* i = std::get_if<std::int32_t>(&it->second)) {
        sqlite3_bind_int(upsert_, 2, kTypeInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&it->second)) {
        sqlite3_bind_int(upsert_, 2, kTypeFloat);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(it->second);
        sqlite3_bind_int(upsert_, 2, kTypeString);
        sqlite3_bind_text(upsert_, 3, textOf(s), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqlitePreferenceStore::flush() {
    if (!hasUnsavedChanges() || batchDepth_ > 0) return !hasUnsavedChanges();
    // A lone write needs no transaction of its own; several must land together.
    const bool together = pendingWipe_ || pending_.size() > 1;
    int rc = together ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    if (rc == SQLITE_OK && pendingWipe_) {
        rc = sqlite3_step(deleteAll_);
        sqlite3_reset(deleteAll_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) rc = writeRow(*it);
    if (together && rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        pending_.clear();
        pendingWipe_ = false;
        fileCommitted();
        if (writesFailing_) {
            writesFailing_ = false;
            log("Saving preferences works again");
            if (onSavingChanged) onSavingChanged(false);
        }
        return true;
    }
    const std::string error = errorOf(db_, rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The game goes on from memory; say it once, not on every write.
    if (!writesFailing_) {
        writesFailing_ = true;
        writeError_ = error;
        std::string what;
        if (pendingWipe_) what = "the wipe";
        for (const std::string& k : pending_) what += (what.empty() ? "" : ", ") + inQuotes(k);
        log("Cannot save " + what + " to the preferences file " + file_.string() + ": " + error);
        if (onSavingChanged) onSavingChanged(true);
    }
    return false;
}

bool SqlitePreferenceStore::retryUnsaved() { return flush(); }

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
    markPending(key);
    flush();
}

void SqlitePreferenceStore::setFloat(std::string_view key, float value) {
    cache_.setFloat(key, value);
    markPending(key);
    flush();
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
    cache_.setString(key, value);
    markPending(key);
    flush();
}

void SqlitePreferenceStore::wipe() {
    cache_.wipe();
    if (db_) {
        pending_.clear();
        pendingWipe_ = true;
    }
    flush();
}

void SqlitePreferenceStore::beginBatch() { ++batchDepth_; }

void SqlitePreferenceStore::commitBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) flush();
}

}  // namespace cb
