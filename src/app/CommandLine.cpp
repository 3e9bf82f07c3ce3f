#include "app/CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace cb {

namespace {
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (*end || !std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}
bool toUint(const std::string& s, std::uint32_t& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (*end || v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}
}  // namespace

const char* CommandLine::usage() {
    return "usage: citybus [flags]\n"
           "  --headless          run without a window or sound device\n"
           "  --demo              play the autoplay demo (headless when there is no display)\n"
           "  --script FILE       run a scenario script (- reads standard input); implies --headless\n"
           "  --seed N            seed the random generator\n"
           "  --prefs PATH        keep progress and settings in PATH instead of the user's data folder\n"
           "  --frame-step S      seconds of real time per frame in headless runs (default 1/60)\n"
           "  --duration S        headless runs without a script: stop after S seconds\n"
           "  --help              this text\n"
           "  --version           the game's version\n";
}

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--script") {
            if (!value(out.script)) return false;
            out.headless = true;
        } else if (a == "--prefs") {
            if (!value(out.prefsPath)) return false;
            if (out.prefsPath.empty()) return error = "--prefs needs a path", false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            std::uint32_t s;
            if (!toUint(v, s)) return error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'", false;
            out.seed = s;
        } else if (a == "--frame-step") {
            if (!value(v)) return false;
            if (!toFloat(v, out.frameStep) || out.frameStep <= 0 || out.frameStep > 1)
                return error = "--frame-step takes seconds above 0 and at most 1, not '" + v + "'", false;
        } else if (a == "--duration") {
            if (!value(v)) return false;
            if (!toFloat(v, out.duration) || out.duration < 0)
                return error = "--duration takes seconds, not '" + v + "'", false;
        } else {
            error = "unknown flag '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace cb
