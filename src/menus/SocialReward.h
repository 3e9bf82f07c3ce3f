#pragma once
#include <array>
#include <string_view>

#include "common/PrefKeys.h"

namespace cb {

class PreferenceStore;

/// The one-time 100-coin rewards of the four social buttons. Their flags are shared by every
/// screen that carries the buttons, so a reward taken on one is gone on all.
class SocialReward {
public:
    /// The flags in button order: like, follow, share, subscribe.
    static constexpr std::array<std::string_view, 4> flags = {
        keys::CoinsGivenOnFaceBookClick, keys::CoinsGivenOnTwitterClick,
        keys::CoinsGivenOnShareClick, keys::CoinsGivenOnYoutubeClick};
    static constexpr int coins = 100;

    /// Pays the reward when `flag` reads 0 and marks it taken; true when it paid.
    static bool grant(PreferenceStore& prefs, std::string_view flag);
};

}  // namespace cb
