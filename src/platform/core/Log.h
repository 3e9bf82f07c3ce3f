#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

/// The engine log: one information level, plain lines exactly as the game writes them.
/// Sinks receive every line; the capture keeps them for tests and the scenario runner.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    void info(std::string_view line);
    int addSink(Sink sink);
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
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<std::string> captured_;
    std::size_t mark_ = 0;
    int nextId_ = 1;
    std::recursive_mutex mutex_;
};

}  // namespace cb
