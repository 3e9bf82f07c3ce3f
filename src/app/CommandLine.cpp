/*
 * Turns the argument list into typed fields, reading from left to right and stopping at the first
 * refusal with a message that names the flag. Small converters check each value's whole text and
 * its range, so a number with trailing letters is refused and not cut short. Fields start from the
 * struct's defaults, and a flag given twice keeps its last value. After a refusal the output may
 * already hold values from earlier flags, or the refused one itself, so it should not be used.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace cb {

namespace {
// The whole text must be one number: for "1.5s" strtod stops at the "s" and the value is refused.
// Infinity and NaN fail the finite test, and 1e39, fine as a double, fails the range test because
// a float can't hold it. `out` changes only on success.
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (*end || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}
// "1280x720": both sides whole numbers from 64 to 16384.
bool toSize(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::uint32_t a = 0, b = 0;
    // Digits only, so signs and spaces are refused, and at most five of them, so stoul can neither
    // overflow nor throw.
    auto whole = [](const std::string& t, std::uint32_t& v) {
        if (t.empty() || t.size() > 5) return false;
        for (char c : t)
            if (c < '0' || c > '9') return false;
        v = static_cast<std::uint32_t>(std::stoul(t));
        return true;
    };
    // "1280x720" splits at index 4 into "1280" and "720". A second "x" lands in the right half and
    // fails the digit check.
    if (!whole(s.substr(0, x), a) || !whole(s.substr(x + 1), b)) return false;
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
bool toUint(const std::string& s, std::uint32_t& out) {
    // strtoull would take a minus sign and wrap the value round, so a leading one is refused
    // first.
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    // Text too long for 64 bits comes back as the largest value, so this range check refuses it
    // too.
    if (*end || v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}
bool toLevelRange(const std::string& s, int& first, int& last) {
    const auto dash = s.find('-');
    std::uint32_t a, b;
    // A single number is a range of one: "5" gives 5 to 5, while "3-7" splits at the dash. "-3"
    // fails because the part before its dash is empty.
    if (dash == std::string::npos) {
        if (!toUint(s, a)) return false;
        b = a;
    } else if (!toUint(s.substr(0, dash), a) || !toUint(s.substr(dash + 1), b)) {
        return false;
    }
    // Both ends are unsigned, and with a <= b the limit on b bounds a as well.
    if (a > b || b > 39) return false;
    first = static_cast<int>(a), last = static_cast<int>(b);
    return true;
}
}  // namespace

const char* CommandLine::usage() {
    return "usage: citybus [flags]\n"
           "  --headless          run without a window or sound device\n"
           "  --demo              the demo; with no display it runs offscreen and keeps a few pictures\n"
           "  --script FILE       run a scenario script (- reads standard input); headless unless --watch\n"
           "  --seed N            seed the random generator\n"
           "  --prefs PATH        keep progress in PATH and settings beside it (NAME.settings.db)\n"
           "  --frame-step S      seconds of real time per frame in headless runs (default 1/60)\n"
           "  --duration S        stop after S seconds (a window, or a headless run without a script)\n"
           "  --autoplay          play the levels one after the other with the autopilot and report each\n"
           "  --levels A-B        the levels --autoplay plays (default 0-39)\n"
           "  --watch             --autoplay or --script in a window: drawn as they play\n"
           "  --time-limit S      --autoplay: a level that takes more game seconds than S fails\n"
           "  --window WxH        the window's size (default: the last size, or what fits the screen)\n"
           "  --fullscreen        start in borderless fullscreen (F11 toggles)\n"
           "  --fps N             draw at most N frames a second (vsync stays on)\n"
           "  --verbose           in a window, every log line on the console (else warnings and errors)\n"
           "  --help              this text\n"
           "  --version           the game's version\n"
           "  --reset-settings    clear the settings (controls, sound, graphics, window), keeping\n"
           "                      the progress and coins; asks first on the terminal\n"
           "files:\n"
           "  $XDG_CONFIG_HOME/citybus/settings.db  the settings (~/.config when the variable is unset)\n"
           "  $XDG_DATA_HOME/citybus/prefs.db       progress, coins and buses (~/.local/share)\n"
           "  $XDG_STATE_HOME/citybus/citybus.log   the log of the last runs (~/.local/state)\n"
           "  $XDG_PICTURES_DIR/City Bus            F12 screenshots (the pictures folder of user-dirs.dirs)\n";
}

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves `i`
        // past it so that the loop doesn't read it as a flag. After "--script --watch" the
        // script's name is "--watch".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") out.headless = true;
        else if (a == "--demo") out.demo = true;
        else if (a == "--autoplay") out.autoplay = true;
        else if (a == "--watch") out.watch = true;
        else if (a == "--time-limit") {
            if (!value(v)) return false;
            // The converter writes the field before the range test, so a refused 0 or negative
            // number stays in `out`; the false result is what tells the caller. The comma
            // expression below sets the message and then returns false.
            if (!toFloat(v, out.timeLimit) || out.timeLimit <= 0)
                return error = "--time-limit takes seconds above 0, not '" + v + "'", false;
        } else if (a == "--levels") {
            if (!value(v)) return false;
            if (!toLevelRange(v, out.firstLevel, out.lastLevel))
                return error = "--levels takes A-B with 0 <= A <= B <= 39, not '" + v + "'", false;
        }
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--reset-settings") out.resetSettings = true;
        else if (a == "--verbose") out.verbose = true;
        else if (a == "--script") {
            if (!value(out.script)) return false;
            // Set whether or not --watch is given. Both fields stay set, so the order of the two
            // flags makes no difference.
            out.headless = true;
        } else if (a == "--prefs") {
            if (!value(out.prefsPath)) return false;
            // An empty argument still counts as a value, so it needs a test of its own.
            if (out.prefsPath.empty()) return error = "--prefs needs a path", false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            std::uint32_t s;
            if (!toUint(v, s)) return error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'", false;
            // The optional keeps a seed of 0 apart from no seed at all.
            out.seed = s;
        } else if (a == "--frame-step") {
            if (!value(v)) return false;
            if (!toFloat(v, out.frameStep) || out.frameStep <= 0 || out.frameStep > 1)
                return error = "--frame-step takes seconds above 0 and at most 1, not '" + v + "'", false;
        } else if (a == "--duration") {
            if (!value(v)) return false;
            // Unlike --time-limit, 0 passes here, since it stands for no limit.
            if (!toFloat(v, out.duration) || out.duration < 0)
                return error = "--duration takes seconds, not '" + v + "'", false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!toSize(v, out.windowWidth, out.windowHeight))
                return error = "--window takes WIDTHxHEIGHT from 64x64 to 16384x16384, not '" + v + "'", false;
            // Needed because asking for 1280x720 would otherwise look the same as the defaults.
            out.windowSizeGiven = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--fps") {
            if (!value(v)) return false;
            std::uint32_t n;
            if (!toUint(v, n) || n < 1 || n > 1000)
                return error = "--fps takes a whole number from 1 to 1000, not '" + v + "'", false;
            out.fpsCap = static_cast<int>(n);
        } else {
            error = "unknown flag '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace cb
