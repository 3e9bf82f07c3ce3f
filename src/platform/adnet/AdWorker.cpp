/*
 * Holds tasks in a map ordered by due time and moves those the clock has reached into a ready
 * queue, which the run loop drains. One mutex guards the clock and both queues.
 */
#include "platform/adnet/AdWorker.h"

namespace cb {

void AdWorker::schedule(double delaySeconds, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The sequence number breaks ties, so tasks due at the same moment keep their scheduling
    // order.
    scheduled_.emplace(std::make_pair(clock_ + (delaySeconds > 0 ? delaySeconds : 0), nextSeq_++),
                       std::move(task));
}

bool AdWorker::moveDue(double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > 0) clock_ += seconds;
    // The 1e-9 slack lets work count as due when summed frame steps round to just under its time.
    while (!scheduled_.empty() && scheduled_.begin()->first.first <= clock_ + 1e-9) {
        ready_.push_back(std::move(scheduled_.begin()->second));
        scheduled_.erase(scheduled_.begin());
    }
    return !ready_.empty();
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
