#pragma once
#include <functional>
#include <memory>

#include "platform/adnet/AdEventArgs.h"
#include "platform/adnet/AdRequest.h"
#include "platform/adnet/Reward.h"

namespace cb {

/// A network A rewarded video. Handlers are called on a network thread; the reward may
/// arrive after the close.
class RewardedAd {
public:
    using Handler =
        std::function<void(const std::shared_ptr<RewardedAd>& sender, const AdEventArgs&)>;
    using RewardHandler =
        std::function<void(const std::shared_ptr<RewardedAd>& sender, const Reward&)>;
    virtual ~RewardedAd() = default;

    Handler onAdLoaded, onAdFailedToLoad, onAdOpening, onAdClosed;
    RewardHandler onUserEarnedReward;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

}  // namespace cb
