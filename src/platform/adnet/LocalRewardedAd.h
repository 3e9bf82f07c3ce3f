#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/adnet/LocalAdContext.h"
#include "platform/adnet/RewardedAd.h"

namespace cb {

/// Network A's rewarded video on our local network: a countdown, then a close button; the
/// reward is reported a little after the close, as some real networks do.
class LocalRewardedAd : public RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
public:
    LocalRewardedAd(std::weak_ptr<LocalAdContext> context, std::string unitId);

    void load(const AdRequest& request) override;
    bool isLoaded() const override;
    void show() override;
    void destroy() override;

    const std::string& unitId() const { return unitId_; }
    bool destroyed() const;

private:
    void fire(Handler RewardedAd::*which, AdEventArgs args, double delay);
    void fireReward(Reward reward, double delay);

    std::weak_ptr<LocalAdContext> context_;
    std::string unitId_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace cb
