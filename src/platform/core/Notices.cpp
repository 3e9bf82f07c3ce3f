#include "platform/core/Notices.h"

namespace cb {

namespace {
// Enough for a session's worth; a store that fails on every write must not grow it for ever.
constexpr std::size_t kHistoryLimit = 200;
constexpr std::size_t kQueueLimit = 8;
}  // namespace

void Notices::post(std::string text, double seconds) {
    if (history_.size() < kHistoryLimit) history_.push_back(text);
    // The same words twice in a row say nothing new.
    if (!queue_.empty() && queue_.back().text == text) return;
    if (queue_.size() >= kQueueLimit) queue_.pop_back();
    queue_.push_back({std::move(text), seconds, -1});
}

void Notices::setStatus(const std::string& topic, std::string text) {
    auto it = status_.find(topic);
    if (it != status_.end() && it->second == text) return;
    if (history_.size() < kHistoryLimit) history_.push_back(text);
    status_[topic] = std::move(text);
}

void Notices::clearStatus(const std::string& topic) { status_.erase(topic); }

const Notices::Notice* Notices::current(double now) {
    while (!queue_.empty()) {
        Notice& n = queue_.front();
        if (n.shownAt < 0) n.shownAt = now;
        if (now - n.shownAt < n.seconds) return &n;
        queue_.pop_front();
    }
    return nullptr;
}

}  // namespace cb
