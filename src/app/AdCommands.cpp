/*
 * Lets a test script control the local ad networks and check what they show. Wrong usage and a
 * missing network or service throw ScenarioError, while a game state that differs from the
 * script's claim goes through expect as a failed expectation. The network commands reach the
 * world's AdNetworks module, but the banner check asks the ad service, because it works with the
 * service's slot names.
 */
#include "app/AdCommands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ads/AdsScript.h"
#include "app/ScenarioRunner.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/World.h"

namespace cb {

namespace {

// These must match the names that bannerSlot knows.
constexpr std::array<std::string_view, 11> kSlots = {
    "SmartBanner",           "TopLeftBanner",         "TopRightBanner",         "TopRightLargeBanner",
    "TopCenterBanner",       "BottomLeftBanner",      "BottomLeftLargeBanner",  "BottomRightBanner",
    "BottomRightLargeBanner", "BottomCenterBanner",   "TopLeftLargeBanner"};

// The "network kind" form is compared as text with what "expect ad-showing" builds from its
// arguments, so both must keep the same single space.
std::string describe(const std::optional<AdScreen::Showing>& s) {
    return s ? s->network + " " + s->kind : "none";
}

AdNetworks& networks(ScenarioRunner& r) {
    // The program adds the networks at start; a world without them has no ads to drive.
    AdNetworks* n = r.world().module<AdNetworks>();
    if (!n) throw ScenarioError("this program has no ad networks");
    return *n;
}

}  // namespace

void addAdCommands(ScenarioRunner& runner) {
    runner.addCommand("ads", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        const char* usage =
            "usage: ads A interstitial|rewarded|banner fill|nofill, ads B default|rewardedVideo ready|notready, "
            "ads finish|skip|close";
        // Three words set up a network, as in "ads A banner nofill"; one word drives the ad on
        // show.
        if (a.size() == 3) {
            if (!networks(r).control(a[0], a[1], a[2])) throw ScenarioError(usage);
            return;
        }
        if (a.size() != 1) throw ScenarioError(usage);
        AdScreen& screen = networks(r).screen();
        // Read before the ad is driven, since finishing or closing can take it off the screen and
        // the failure message has to name what was there.
        const auto before = screen.showing();
        bool done;
        if (a[0] == "finish") done = screen.finish();
        else if (a[0] == "skip") done = screen.skip();
        else if (a[0] == "close") done = screen.close();
        else throw ScenarioError(usage);
        // Driving an ad that is not there (or skipping one that cannot be skipped) is a
        // failed expectation: the game did not put up what the script meant to press.
        r.expect(done, "a full-screen ad to " + a[0],
                 before ? describe(before) + ", which did not take it" : "none");
    });
    runner.addCommand("expect ad-showing", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (!(a.size() == 2 || (a.size() == 1 && a[0] == "none")))
            throw ScenarioError("usage: expect ad-showing NETWORK KIND | none");
        const std::string want = a.size() == 1 ? "none" : a[0] + " " + a[1];
        const std::string got = describe(networks(r).screen().showing());
        r.expect(got == want, "on screen: " + want, got);
    });
    runner.addCommand("expect banner", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (a.size() != 2 || (a[1] != "visible" && a[1] != "hidden"))
            throw ScenarioError("usage: expect banner SLOT visible|hidden");
        // bannerSlot gives null both for an unknown name and for a slot never requested, so
        // without this test a misspelt name would pass as "hidden".
        if (std::find(kSlots.begin(), kSlots.end(), a[0]) == kSlots.end())
            throw ScenarioError("no banner slot " + a[0]);
        AdsScript* ads = AdsScript::Instance.get();
        if (!ads) throw ScenarioError("no ad service is running (the splash, scene 0, starts it)");
        // A slot that was never requested has nothing to show.
        const auto banner = ads->bannerSlot(a[0]);
        const bool visible = banner && banner->visible();
        r.expect(visible == (a[1] == "visible"), a[0] + " " + a[1], visible ? "visible" : "hidden");
    });
}

}  // namespace cb
