#pragma once
#include <memory>
#include <string>

#include "platform/adnet/LocalFullScreenAd.h"
#include "platform/adnet/RewardedAd.h"

namespace cb {

/// Network A's rewarded video on our local network: a countdown, then a close button; the
/// reward is reported a little after the close, as some real networks do.
class LocalRewardedAd : public LocalFullScreenAd<RewardedAd, LocalRewardedAd> {
public:
    LocalRewardedAd(std::weak_ptr<LocalAdContext> context, std::string unitId);

    void show() override;
};

}  // namespace cb
