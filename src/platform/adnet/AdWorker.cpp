#include "platform/adnet/AdWorker.h"

namespace cb {

void AdWorker::schedule(double delaySeconds, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    scheduled_.emplace(std::make_pair(clock_ + (delaySeconds > 0 ? delaySeconds : 0), nextSeq_++),
                       std::move(task));
}

double AdWorker::now() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

std::size_t AdWorker::pending() const {
    std::lock_guard lock(mutex_);
    return scheduled_.size() + ready_.size() + (busy_ ? 1 : 0);
}

}  // namespace cb
