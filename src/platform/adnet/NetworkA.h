#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/BannerAd.h"
#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/RewardedAd.h"

namespace cb {

/// Ad network A: banners, interstitials and rewarded videos by unit identifier.
class NetworkA {
public:
    virtual ~NetworkA() = default;
    /// The callback runs on a network thread once the network is ready.
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
};

}  // namespace cb
