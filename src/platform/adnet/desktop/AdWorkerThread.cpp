#include "platform/adnet/AdWorker.h"

// The worker's thread: due work runs on it while the frame goes on.
namespace cb {

AdWorker::AdWorker() : thread_([this] { run(); }) {}

AdWorker::~AdWorker() {
    stop();
}

void AdWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        scheduled_.clear();
        ready_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable()) {
        // The last owner may let go from inside a task; the thread then ends by itself.
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

void AdWorker::advance(double seconds) {
    // Waking the thread for nothing each frame cost two thread switches a frame.
    if (moveDue(seconds)) wake_.notify_one();
}

void AdWorker::settle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (ready_.empty() && !busy_); });
}

void AdWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
        if (stopping_) return;
        auto task = std::move(ready_.front());
        ready_.pop_front();
        busy_ = true;
        lock.unlock();
        task();
        task = nullptr;  // captured owners are released off the lock
        lock.lock();
        busy_ = false;
        if (ready_.empty()) idle_.notify_all();
    }
}

}  // namespace cb
