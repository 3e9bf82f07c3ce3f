/*
 * Turns override text into settings for the local networks. fromEnvironment starts from the
 * defaults and passes the variable's text to apply, which splits it into items and sends times to
 * parseSeconds and dotted keys to control. Both write only on success, so a refused item leaves
 * its setting as it was.
 */
#include "platform/adnet/AdSettings.h"

#include <cstdlib>
#include <string>

namespace cb {

bool AdSettings::control(std::string_view network, std::string_view kind, std::string_view value) {
    if (network == "A") {
        bool* flag = kind == "interstitial" ? &interstitialFill
                     : kind == "rewarded"   ? &rewardedFill
                     : kind == "banner"     ? &bannerFill
                                            : nullptr;
        if (!flag || (value != "fill" && value != "nofill")) return false;
        *flag = value == "fill";
        return true;
    }
    if (network == "B") {
        bool* flag = kind == "default"         ? &defaultReady
                     : kind == "rewardedVideo" ? &rewardedVideoReady
                                               : nullptr;
        if (!flag || (value != "ready" && value != "notready")) return false;
        *flag = value == "ready";
        return true;
    }
    return false;
}

static bool parseSeconds(std::string_view text, double& out) {
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The empty check is needed because strtod stops at the terminator there and would give 0; the
    // end check refuses trailing text, as in "5s".
    if (s.empty() || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

// Goes on past a bad item: "load=0.2,speed=1,A.banner=nofill" sets the load time and the banner
// flag, and returns false for the unknown key.
bool AdSettings::apply(std::string_view overrides) {
    bool ok = true;
    while (!overrides.empty()) {
        auto comma = overrides.find(',');
        std::string_view item = overrides.substr(0, comma);
        overrides =
            comma == std::string_view::npos ? std::string_view{} : overrides.substr(comma + 1);
        if (item.empty()) continue;
        auto eq = item.find('=');
        if (eq == std::string_view::npos) {
            ok = false;
            continue;
        }
        std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        auto dot = key.find('.');
        // The call stands before ok in each && so that an earlier failure cannot short-circuit a
        // later item away.
        if (key == "load")
            ok = parseSeconds(value, loadSeconds) && ok;
        else if (key == "video")
            ok = parseSeconds(value, videoSeconds) && ok;
        else if (dot != std::string_view::npos)
            ok = control(key.substr(0, dot), key.substr(dot + 1), value) && ok;
        else
            ok = false;
    }
    return ok;
}

AdSettings AdSettings::fromEnvironment() {
    AdSettings s;
    if (const char* env = std::getenv(appVariable("ADS").c_str())) s.apply(env);
    return s;
}

}  // namespace cb
