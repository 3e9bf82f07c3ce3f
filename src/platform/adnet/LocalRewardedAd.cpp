/*
 * Shows a loaded rewarded video and, on dismissal, sends the close event, followed by the reward
 * if the video was completed. Both go through the base class, which drops them if the ad has been
 * destroyed by then.
 */
#include "platform/adnet/LocalRewardedAd.h"

namespace cb {

LocalRewardedAd::LocalRewardedAd(std::weak_ptr<LocalAdContext> context, std::string unitId)
    : LocalFullScreenAd(std::move(context), std::move(unitId), &AdSettings::rewardedFill) {}

void LocalRewardedAd::show() {
    auto ctx = context();
    if (!ctx || !isLoaded()) return;
    const AdSettings s = ctx->settings();
    auto keep = shared_from_this();
    AdScreen::Controls controls;
    const double rewardDelay = s.rewardAfterCloseSeconds;
    controls.dismissed = [keep, rewardDelay](bool completed) {
        // Queued before the reward, so the close comes first even when the reward delay is 0.
        keep->fire(&RewardedAd::onAdClosed, {}, 0);
        if (!completed) return;
        // With a delay of 0.5, the reward comes half a second after dismissal; destroying the ad
        // in between cancels it.
        keep->schedule(rewardDelay, [](const std::shared_ptr<LocalRewardedAd>& self) {
            if (self->onUserEarnedReward) self->onUserEarnedReward(self, Reward{1, "coins"});
        });
    };
    present(ctx->screen, {"A", "rewarded", ctx->nextCreative(), s.videoSeconds, false, false}, std::move(controls));
}

}  // namespace cb
