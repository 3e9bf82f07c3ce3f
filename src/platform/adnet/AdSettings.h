#pragma once
#include <string>
#include <string_view>

#include "platform/core/AppIdentity.h"

namespace cb {

/// How the local ad networks behave, and the identifiers they publish for test mode. The
/// defaults fill every request; the app and the scenario runner override them.
struct AdSettings {
    // Test identifiers of our local networks (our own strings; they mean nothing elsewhere).
    std::string testAppId = appIdentity().folder + "-local-a-app";
    std::string testBannerId = appIdentity().folder + "-local-a-banner";
    std::string testInterstitialId = appIdentity().folder + "-local-a-interstitial";
    std::string testRewardedId = appIdentity().folder + "-local-a-rewarded";
    std::string testGameId = appIdentity().folder + "-local-b-game";

    /// Seconds a load (or a placement refill) takes.
    double loadSeconds = 0.5;
    /// Countdown of a video, in seconds: a few, so that playing and testing stay quick (the
    /// video network's may be skipped from the start, the rewarded one closes at its end).
    double videoSeconds = 5;
    /// Delay of network A's reward after its close event.
    double rewardAfterCloseSeconds = 0.1;

    bool interstitialFill = true;
    bool rewardedFill = true;
    bool bannerFill = true;
    bool defaultReady = true;
    bool rewardedVideoReady = true;

    /// One control as the runner gives it: ("A", "interstitial|rewarded|banner",
    /// "fill|nofill") or ("B", "default|rewardedVideo", "ready|notready"). False when unknown.
    bool control(std::string_view network, std::string_view kind, std::string_view value);
    /// Comma-separated overrides: "A.banner=nofill,B.default=notready,load=0.2,video=5".
    bool apply(std::string_view overrides);
    /// The defaults with the overrides of the program's ADS variable (GAME_ADS under the neutral prefix), when set.
    static AdSettings fromEnvironment();
};

}  // namespace cb
