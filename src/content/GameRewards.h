#pragma once
#include "ads/RewardReceiver.h"

namespace cb {

/// The rewarded videos' payments into the level in play (GameManager's reward handlers)
/// and its bus's fuel tank, each found afresh when a video pays.
class GameRewards : public RewardReceiver {
public:
    bool doubleCoins() override;
    bool extraLife() override;
    bool refillFuel() override;
    bool multiplyReward(int k) override;
    void disableRewardButton() override;
};

}  // namespace cb
