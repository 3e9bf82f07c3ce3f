#pragma once

namespace cb {

/// What a finished rewarded video pays into besides the coins: the level's rewards and the
/// fuel tank. The game registers one with the ad service. Each payment answers whether its
/// receiver was there (a level running, a tank); when it was not, nothing is paid.
class RewardReceiver {
public:
    virtual ~RewardReceiver() = default;
    virtual bool doubleCoins() = 0;
    virtual bool extraLife() = 0;
    virtual bool refillFuel() = 0;
    /// The level's rewards times k: 2, 3 or 4.
    virtual bool multiplyReward(int k) = 0;
    /// The completion screen's multiplier button offers itself no more.
    virtual void disableRewardButton() = 0;
};

}  // namespace cb
