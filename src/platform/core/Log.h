#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

/// The engine log: plain lines exactly as the game writes them. The game's own lines are
/// information; the engine's problems (content errors, a damaged store, no sound) are
/// warnings and errors. Each sink takes the lines from its least level up; the capture keeps
/// every line for tests and the scenario runner.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;
    enum class Level { Info, Warning, Error };

    void info(std::string_view line) { write(Level::Info, line); }
    void warning(std::string_view line) { write(Level::Warning, line); }
    void error(std::string_view line) { write(Level::Error, line); }
    void write(Level level, std::string_view line);
    int addSink(Sink sink, Level least = Level::Info);
    void removeSink(int id);

    /// Lines written since the capture was last cleared or marked.
    const std::vector<std::string>& captured() const { return captured_; }
    std::size_t markPosition() const { return mark_; }
    void mark() { mark_ = captured_.size(); }
    void clearCapture() { captured_.clear(), mark_ = 0; }
    /// Lines from the mark on.
    std::vector<std::string> sinceMark() const;
    int countSinceMark(std::string_view line) const;

    static Sink consoleSink();
    /// Appends to a file; opened once, flushed per line so a crash keeps the tail.
    static Sink fileSink(const std::string& path);

private:
    struct Entry {
        int id;
        Sink sink;
        Level least;
    };
    std::vector<Entry> sinks_;
    std::vector<std::string> captured_;
    std::size_t mark_ = 0;
    int nextId_ = 1;
    std::recursive_mutex mutex_;
};

}  // namespace cb
