#include "platform/adnet/AdWorker.h"

// The page has no threads: due work runs on the main thread when the engine moves the
// networks' clock on, in the order it fell due, never inside the call that scheduled it.
namespace cb {

AdWorker::AdWorker() = default;

AdWorker::~AdWorker() {
    stop();
}

void AdWorker::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    scheduled_.clear();
    ready_.clear();
}

void AdWorker::advance(double seconds) {
    moveDue(seconds);
    run();
}

void AdWorker::settle() {
    run();
}

// Work that a task schedules waits for the next advance, as it does for the thread.
void AdWorker::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || ready_.empty() || busy_) return;
            task = std::move(ready_.front());
            ready_.pop_front();
            busy_ = true;
        }
        task();
        task = nullptr;
        std::lock_guard lock(mutex_);
        busy_ = false;
    }
}

}  // namespace cb
