/*
 * Measures frame timing scene by scene and writes it as lines to a log function. loadStarted notes
 * when a build began, and frameShown, called once per frame, gathers the figures and notices a new
 * scene by its changed pointer. That change writes the old scene's report before the counters
 * restart; finish does the same for the last scene.
 */
#include "app/FrameMeter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

namespace cb {

// `log` must hold a function, as it is called without a test.
FrameMeter::FrameMeter(std::function<void(const std::string&)> log) : log_(std::move(log)) {}

double FrameMeter::processAge() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in brackets may hold spaces: count fields after its closing bracket.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    // The text after the bracket starts at field 3, so this skips fields 3 to 21 and leaves field
    // 22, the start time in clock ticks since boot.
    for (int i = 3; i < 22 && fields >> f; ++i) {}
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return 0;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // 5000 ticks at 100 a second mean a start 50 s after boot; with the boot clock at 52.5 the age
    // is 2.5 s.
    const double started = double(ticks) / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) + now.tv_nsec * 1e-9 - started;
}

double FrameMeter::cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Time in user code and in the kernel, added together.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void FrameMeter::loadStarted(Clock::time_point start) {
    if (loading_) return;  // an async load: its first frame counts from when it began
    loading_ = true;
    loadStart_ = start;
}

void FrameMeter::frameShown(int index, const void* scene, Clock::time_point shown, bool drawn) {
    char line[128];
    if (firstFrame_) {
        firstFrame_ = false;
        std::snprintf(line, sizeof line, "First frame %.3f s after the process started", processAge());
        log_(line);
    }
    if (scene != scene_) {
        // Must come before the fields below are overwritten, as it reads the old scene's values.
        report();
        scene_ = scene;
        index_ = index;
        frames_ = 0;
        drawn_ = 0;
        worst_ = 0;
        sceneStart_ = shown;
        // Taken at the scene's first frame, so CPU time spent before it is not charged to this
        // scene.
        cpuStart_ = cpuSeconds();
        if (loading_) {
            std::snprintf(line, sizeof line, "Scene %d drawn %.3f s after its load began", index,
                          std::chrono::duration<double>(shown - loadStart_).count());
            log_(line);
        }
        loading_ = false;
    } else {
        // The first frame is not counted, so this is the number of gaps: 61 frames shown over one
        // second give 60 a second.
        ++frames_;
        if (drawn) ++drawn_;
        // A frame that builds the next scene is the load's cost, not this scene's.
        if (!loading_) worst_ = std::max(worst_, std::chrono::duration<double>(shown - lastShown_).count());
    }
    lastShown_ = shown;
}

void FrameMeter::report() {
    // A scene that showed only its first frame has no gap to measure, and the CPU figure would
    // divide by zero.
    if (!scene_ || frames_ == 0) return;
    const double seconds = std::chrono::duration<double>(lastShown_ - sceneStart_).count();
    const double cpu = cpuSeconds() - cpuStart_;
    char line[160];
    // 120 frames in 2 s with 1.2 s of CPU time read as 60.0 a second and 10.0 ms a frame.
    std::snprintf(line, sizeof line,
                  "Scene %d: %lld frames in %.1f s (%.1f a second, %.1f drawn), worst %.1f ms, CPU %.1f ms a frame",
                  index_, frames_, seconds, seconds > 0 ? double(frames_) / seconds : 0.0,
                  seconds > 0 ? double(drawn_) / seconds : 0.0, worst_ * 1e3, cpu * 1e3 / double(frames_));
    log_(line);
}

void FrameMeter::finish() {
    report();
    // Forgetting the scene keeps a second call, or the next frame shown, from writing the same
    // report again.
    scene_ = nullptr;
}

}  // namespace cb
