#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/MemoryPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cb {

/// The preference store kept in one SQLite file. Reads come from memory (loaded at open);
/// every write reaches the file before it returns, so a write that returned survives the
/// process being killed.
///
/// Opening never fails the caller: a damaged file is moved aside and a fresh one started;
/// a file held by another running copy, or one that cannot be opened at all, leaves this
/// store running from memory (on a copy of what the file held, where it can be read).
/// Each of these cases writes one plain line through the log callback.
class SqlitePreferenceStore : public PreferenceStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    SqlitePreferenceStore(std::filesystem::path file, LogFn logLine);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::int32_t getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void wipe() override;
    Type typeOf(std::string_view key) const override;

    /// False when this store runs from memory only and its writes are lost at exit.
    bool savesToFile() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

private:
    enum class Opened { Ok, Damaged, Failed };

    Opened openFile(std::string& why);
    bool prepareStatements(std::string& why);
    void closeFile();
    void runFromMemory(const std::string& why);
    void loadCopyReadOnly();
    bool moveAside(const std::string& why);
    sqlite3_stmt* beginPut(std::string_view key, int type);
    void finish(sqlite3_stmt* stmt, std::optional<std::string_view> key);
    void log(const std::string& line) const;

    std::filesystem::path file_;
    LogFn log_;
    MemoryPreferenceStore cache_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int lockFd_ = -1;
    bool writesFailing_ = false;
};

}  // namespace cb
