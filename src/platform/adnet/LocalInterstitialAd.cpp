/*
 * Shows a loaded interstitial on the shared screen and turns its dismissal into a close event,
 * which the base class delivers on the worker.
 */
#include "platform/adnet/LocalInterstitialAd.h"

namespace cb {

LocalInterstitialAd::LocalInterstitialAd(std::weak_ptr<LocalAdContext> context, std::string unitId)
    : LocalFullScreenAd(std::move(context), std::move(unitId), &AdSettings::interstitialFill) {}

void LocalInterstitialAd::show() {
    auto ctx = context();
    if (!ctx || !isLoaded()) return;
    auto keep = shared_from_this();
    AdScreen::Controls controls;
    // The callback owns a reference, so the ad outlives its caller's pointer while the screen
    // holds the controls.
    controls.dismissed = [keep](bool) { keep->fire(&InterstitialAd::onAdClosed, {}, 0); };
    present(ctx->screen, {"A", "interstitial", ctx->nextCreative(), 0, true, false}, std::move(controls));
}

}  // namespace cb
