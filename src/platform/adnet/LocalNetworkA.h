/*
 * Declares the local network A, a factory whose ads get the same weak context. Callers own the ads
 * it returns; the network itself remembers just the banners, weakly, for drawing.
 */
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/adnet/LocalAdContext.h"
#include "platform/adnet/LocalBannerAd.h"
#include "platform/adnet/NetworkA.h"

namespace cb {

/// Our local stand-in for network A.
class LocalNetworkA : public NetworkA {
public:
    explicit LocalNetworkA(std::weak_ptr<LocalAdContext> context) : context_(std::move(context)) {}

    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;

    /// Banners still held by someone, in creation order: what the renderer draws.
    std::vector<std::shared_ptr<LocalBannerAd>> banners() const;
    int initializeCalls() const;

private:
    // Weak, so neither the network nor its ads extend the life of the worker and screen; users
    // must lock it and handle a null result.
    std::weak_ptr<LocalAdContext> context_;
    mutable std::mutex mutex_;
    // Guarded by the mutex and kept in creation order; mutable because the const reader removes
    // expired entries.
    mutable std::vector<std::weak_ptr<LocalBannerAd>> banners_;
    int initializeCalls_ = 0;
};

}  // namespace cb
