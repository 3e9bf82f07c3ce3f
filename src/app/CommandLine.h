#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cb {

/// The program's flags. An unknown flag or a bad value is refused (exit code 2).
struct CommandLine {
    bool headless = false;
    bool demo = false;
    bool help = false;
    bool version = false;
    bool resetSettings = false;
    bool verbose = false;  // every log line on the console in a window, not only warnings
    std::string script;  // "-" reads standard input
    std::optional<std::uint32_t> seed;
    std::string prefsPath;
    float frameStep = 1.0f / 60.0f;
    float duration = 0;  // seconds to run, in a window or headless without a script (0: until quit)
    int windowWidth = 1280;  // the window's size in screen units
    int windowHeight = 720;
    bool windowSizeGiven = false;  // else the last size kept, or one that fits the screen
    bool fullscreen = false;
    int fpsCap = 0;  // frames a second at most on top of vsync; 0: no cap
    bool autoplay = false;
    bool watch = false;  // --autoplay or --script drawn in a window
    int firstLevel = 0;  // --levels A-B, inclusive
    int lastLevel = 39;
    float timeLimit = 0;  // --time-limit S: an autoplayed level taking longer fails

    /// Parses argv; on a refusal returns false and puts the message in `error`.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static const char* usage();
};

}  // namespace cb
