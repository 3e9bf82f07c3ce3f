#include "platform/adnet/LocalInterstitialAd.h"

namespace cb {

LocalInterstitialAd::LocalInterstitialAd(std::weak_ptr<LocalAdContext> context, std::string unitId)
    : context_(std::move(context)), unitId_(std::move(unitId)) {}

void LocalInterstitialAd::fire(Handler InterstitialAd::*which, AdEventArgs args, double delay) {
    auto ctx = context_.lock();
    if (!ctx) return;
    // Work in flight keeps its ad alive, as a showing ad is kept by the network.
    auto keep = shared_from_this();
    ctx->worker.schedule(delay, [keep, which, args] {
        auto self = keep;
        if (!self || self->destroyed()) return;
        auto& handler = static_cast<InterstitialAd&>(*self).*which;
        if (handler) handler(self, args);
    });
}

void LocalInterstitialAd::load(const AdRequest&) {
    auto ctx = context_.lock();
    if (!ctx || destroyed()) return;
    const AdSettings s = ctx->settings();
    std::string failure = unitId_.empty()       ? "Ad unit id is empty"
                          : !s.interstitialFill ? "No fill"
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

bool LocalInterstitialAd::isLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !destroyed_;
}

bool LocalInterstitialAd::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void LocalInterstitialAd::show() {
    auto ctx = context_.lock();
    if (!ctx || !isLoaded()) return;
    auto keep = shared_from_this();
    AdScreen::Showing ad{"A", "interstitial", ctx->nextCreative(), 0, true, false};
    AdScreen::Controls controls;
    controls.dismissed = [keep](bool) { keep->fire(&InterstitialAd::onAdClosed, {}, 0); };
    if (!ctx->screen.present(std::move(ad), std::move(controls))) return;
    {
        std::lock_guard lock(mutex_);
        loaded_ = false;  // an ad is shown once
    }
    fire(&InterstitialAd::onAdOpening, {}, 0);
}

void LocalInterstitialAd::destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

}  // namespace cb
