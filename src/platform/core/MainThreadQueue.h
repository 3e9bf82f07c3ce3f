#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace cb {

/// Work posted from other threads (ad network callbacks), run on the main thread at one
/// fixed point of the frame.
class MainThreadQueue {
public:
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    /// Runs what was posted before the call; work posted meanwhile waits for the next drain.
    template <class Guard>
    void drain(Guard&& guard) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& fn : batch) guard(fn);
    }
    bool empty() {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace cb
