/*
 * Creates network A's ads over one shared context and keeps weak references to the banners so the
 * renderer can find them. Interstitials and rewarded ads are not listed here, since they reach the
 * screen through the context.
 */
#include "platform/adnet/LocalNetworkA.h"

#include <algorithm>

#include "platform/adnet/LocalInterstitialAd.h"
#include "platform/adnet/LocalRewardedAd.h"

namespace cb {

void LocalNetworkA::initialize(std::function<void()> onComplete) {
    {
        std::lock_guard lock(mutex_);
        // The call is counted even when the context is gone or there is no callback.
        ++initializeCalls_;
    }
    auto ctx = context_.lock();
    if (!ctx || !onComplete) return;
    // A zero delay still waits for the clock's next advance, so the callback does not run inside
    // initialize.
    ctx->worker.schedule(0, std::move(onComplete));
}

std::shared_ptr<BannerAd> LocalNetworkA::createBanner(const std::string& unitId, AdSize size,
                                                      AdPosition position) {
    auto banner = std::make_shared<LocalBannerAd>(context_, unitId, size, position);
    std::lock_guard lock(mutex_);
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalNetworkA::createInterstitial(const std::string& unitId) {
    return std::make_shared<LocalInterstitialAd>(context_, unitId);
}

std::shared_ptr<RewardedAd> LocalNetworkA::createRewarded(const std::string& unitId) {
    return std::make_shared<LocalRewardedAd>(context_, unitId);
}

std::vector<std::shared_ptr<LocalBannerAd>> LocalNetworkA::banners() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<LocalBannerAd>> out;
    // Dropped banners are pruned on read, which is why the list is mutable.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    // A banner's last owner can let go without taking this mutex, so one may expire after the
    // pruning and the lock is checked again.
    for (auto& w : banners_)
        if (auto b = w.lock()) out.push_back(std::move(b));
    return out;
}

int LocalNetworkA::initializeCalls() const {
    std::lock_guard lock(mutex_);
    return initializeCalls_;
}

}  // namespace cb
