#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace cb {

/// The local networks' own thread. Work is scheduled on the networks' clock, which the
/// engine advances once a frame; due work then runs on the worker thread, as a real
/// network's callbacks do, while the frame goes on.
class AdWorker {
public:
    AdWorker();
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    /// Runs `task` on the worker once the clock has moved `delaySeconds` on. Any thread.
    void schedule(double delaySeconds, std::function<void()> task);
    /// Moves the clock on and hands the work now due to the thread, without waiting for it.
    void advance(double seconds);
    /// Waits until the work handed over has run.
    void settle();
    /// Ends the thread; pending work is dropped.
    void stop();
    double now() const;
    /// Work scheduled and not yet run.
    std::size_t pending() const;

private:
    /// Moves the clock on and the work now due to the ready queue; true when work is ready.
    bool moveDue(double seconds);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    double clock_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> scheduled_;
    std::deque<std::function<void()>> ready_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace cb
