#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/core/MemoryPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cb {

/// The preference store kept in one SQLite file. Reads come from memory (loaded at open);
/// every write reaches the file before it returns, so a write that returned survives the
/// process being killed. Writes inside a batch reach it together, in one transaction.
///
/// Opening never fails the caller:
/// - a damaged file (a failed integrity check, a value of the wrong type, a table this game
///   did not write) is moved aside and a fresh file gets every value that could be read;
/// - a file held by another running copy, a read-only folder or file, a newer version's
///   file, or one that cannot be opened at all leaves this store running from memory, on a
///   copy of what the file held wherever it can be read;
/// - anything but a regular file at the path (a FIFO, a directory, a device) is not opened.
/// Each of these cases writes plain lines through the log callback.
///
/// A write the file refuses (a full disk, an I/O error) is kept in memory and written again
/// with the next write that goes through, by `retryUnsaved`, and when the store closes.
class SqlitePreferenceStore : public PreferenceStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    /// How the file was found when the store opened.
    enum class Opening {
        Clean,       // opened (or created) and saving
        Repaired,    // damaged: moved aside, what could be read kept in a fresh file
        Reset,       // damaged with nothing readable: moved aside, a fresh file started
        SecondCopy,  // another running copy holds it: from memory
        ReadOnly,    // the file or its folder cannot be written: from memory
        Newer,       // written by a newer version: kept for it, from memory
        Unusable,    // anything else: from memory
    };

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
    void beginBatch() override;
    void commitBatch() override;

    /// False when this store runs from memory only and its writes are lost at exit.
    bool savesToFile() const { return db_ != nullptr; }
    Opening opening() const { return opening_; }
    const std::filesystem::path& file() const { return file_; }

    /// True from a write the file refused until one goes through again.
    bool writesFailing() const { return writesFailing_; }
    /// The reason the last refused write gave ("database or disk is full").
    const std::string& writeError() const { return writeError_; }
    /// Changes in memory that have not reached the file yet.
    bool hasUnsavedChanges() const { return db_ && (!pending_.empty() || pendingWipe_); }
    /// Writes what earlier writes could not; true when nothing is left unsaved.
    bool retryUnsaved();

    /// Where the store's lines go from now on (the game's log once it is up).
    void setLog(LogFn logLine) { log_ = std::move(logLine); }
    /// Called with true when saving starts failing and with false when it works again.
    std::function<void(bool failing)> onSavingChanged;

private:
    enum class Opened { Ok, Damaged, ReadOnly, Newer, Failed };
    struct Salvage;

    Opened openFile(std::string& why, Salvage& salvage);
    bool prepareStatements(std::string& why);
    void closeFile();
    void runFromMemory(Opening why, const std::string& reason, bool readable = true);
    void loadCopyReadOnly();
    bool moveAside(const std::string& why, std::size_t kept);
    void restore(Salvage& salvage);
    void markPending(std::string_view key);
    bool flush();
    int writeRow(const std::string& key);
    void log(const std::string& line) const;

    std::filesystem::path file_;
    LogFn log_;
    MemoryPreferenceStore cache_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int lockFd_ = -1;
    Opening opening_ = Opening::Clean;
    std::set<std::string, std::less<>> pending_;
    bool pendingWipe_ = false;
    int batchDepth_ = 0;
    bool writesFailing_ = false;
    std::string writeError_;
};

}  // namespace cb
