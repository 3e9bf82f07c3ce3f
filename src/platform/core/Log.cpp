/*
 * Captures each written line, then hands it to the sinks whose least level it reaches, in the
 * order they were added. Sinks are removed by the id they got on registration, and the mark lets
 * readers see or count just the later part of the capture.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace cb {

void Log::write(Level level, std::string_view line) {
    std::lock_guard lock(mutex_);
    captured_.emplace_back(line);
    for (auto& e : sinks_)
        if (level >= e.least) e.sink(captured_.back());
}

int Log::addSink(Sink sink, Level least) {
    std::lock_guard lock(mutex_);
    sinks_.push_back({nextId_, std::move(sink), least});
    return nextId_++;
}

void Log::removeSink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

std::vector<std::string> Log::sinceMark() const {
    return {captured_.begin() + static_cast<long>(mark_), captured_.end()};
}

int Log::countSinceMark(std::string_view line) const {
    return static_cast<int>(
        std::count(captured_.begin() + static_cast<long>(mark_), captured_.end(), line));
}

Log::Sink Log::consoleSink() {
    return [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
}

Log::Sink Log::fileSink(const std::string& path) {
    // The returned closure shares ownership, so the file closes with the last copy of the sink. A
    // shared_ptr runs its custom deleter even on null, hence the check there.
    std::shared_ptr<FILE> f(std::fopen(path.c_str(), "a"), [](FILE* p) {
        if (p) std::fclose(p);
    });
    return [f](const std::string& line) {
        if (!f) return;
        std::fwrite(line.data(), 1, line.size(), f.get());
        std::fputc('\n', f.get());
        std::fflush(f.get());
    };
}

}  // namespace cb
