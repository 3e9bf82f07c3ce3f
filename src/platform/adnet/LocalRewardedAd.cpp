#include "platform/adnet/LocalRewardedAd.h"

namespace cb {

LocalRewardedAd::LocalRewardedAd(std::weak_ptr<LocalAdContext> context, std::string unitId)
    : context_(std::move(context)), unitId_(std::move(unitId)) {}

void LocalRewardedAd::fire(Handler RewardedAd::*which, AdEventArgs args, double delay) {
    auto ctx = context_.lock();
    if (!ctx) return;
    auto keep = shared_from_this();
    ctx->worker.schedule(delay, [keep, which, args] {
        auto self = keep;
        if (!self || self->destroyed()) return;
        auto& handler = static_cast<RewardedAd&>(*self).*which;
        if (handler) handler(self, args);
    });
}

void LocalRewardedAd::fireReward(Reward reward, double delay) {
    auto ctx = context_.lock();
    if (!ctx) return;
    auto keep = shared_from_this();
    ctx->worker.schedule(delay, [keep, reward] {
        auto self = keep;
        if (!self || self->destroyed()) return;
        if (self->onUserEarnedReward) self->onUserEarnedReward(self, reward);
    });
}

void LocalRewardedAd::load(const AdRequest&) {
    auto ctx = context_.lock();
    if (!ctx || destroyed()) return;
    const AdSettings s = ctx->settings();
    std::string failure = unitId_.empty()   ? "Ad unit id is empty"
                          : !s.rewardedFill ? "No fill"
                                            : "";
    auto keep = shared_from_this();
    ctx->worker.schedule(s.loadSeconds, [keep, failure] {
        auto self = keep;
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_) return;
            self->loaded_ = failure.empty();
        }
        auto& handler = failure.empty() ? self->onAdLoaded : self->onAdFailedToLoad;
        if (handler) handler(self, AdEventArgs{failure});
    });
}

bool LocalRewardedAd::isLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !destroyed_;
}

bool LocalRewardedAd::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void LocalRewardedAd::show() {
    auto ctx = context_.lock();
    if (!ctx || !isLoaded()) return;
    const AdSettings s = ctx->settings();
    auto keep = shared_from_this();
    AdScreen::Showing ad{"A", "rewarded", ctx->nextCreative(), s.videoSeconds, false, false};
    AdScreen::Controls controls;
    const double rewardDelay = s.rewardAfterCloseSeconds;
    controls.dismissed = [keep, rewardDelay](bool completed) {
        auto self = keep;
        if (!self) return;
        self->fire(&RewardedAd::onAdClosed, {}, 0);
        if (completed) self->fireReward(Reward{1, "coins"}, rewardDelay);
    };
    if (!ctx->screen.present(std::move(ad), std::move(controls))) return;
    {
        std::lock_guard lock(mutex_);
        loaded_ = false;
    }
    fire(&RewardedAd::onAdOpening, {}, 0);
}

void LocalRewardedAd::destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

}  // namespace cb
