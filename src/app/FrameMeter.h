#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace cb {

/// Frame figures for the log, a scene at a time: how soon the process drew its first frame,
/// how soon each scene's first frame came after its load began, and, when a scene is left,
/// its frame rate, its worst frame and the process's CPU time (all threads) per frame.
class FrameMeter {
public:
    using Clock = std::chrono::steady_clock;
    explicit FrameMeter(std::function<void(const std::string&)> log);

    /// A scene began to be built at `start`; its first frame is still to come.
    void loadStarted(Clock::time_point start);
    /// A frame has run; `scene` tells the active scene apart (a level loaded again is another
    /// scene with the same build index); `drawn` is false when the picture stayed as it was.
    void frameShown(int index, const void* scene, Clock::time_point shown, bool drawn = true);
    /// Writes the current scene's figures (at the end of a run).
    void finish();

    /// Seconds since this process started, from the kernel's own record (0 when unknown).
    static double processAge();
    /// The process's CPU seconds so far, every thread counted.
    static double cpuSeconds();

private:
    void report();

    std::function<void(const std::string&)> log_;
    bool firstFrame_ = true;
    bool loading_ = false;
    Clock::time_point loadStart_{};
    const void* scene_ = nullptr;
    int index_ = -1;
    long long frames_ = 0, drawn_ = 0;
    Clock::time_point sceneStart_{}, lastShown_{};
    double cpuStart_ = 0;
    double worst_ = 0;  // seconds between two frames, the scene's first excluded
};

}  // namespace cb
