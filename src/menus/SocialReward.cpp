#include "menus/SocialReward.h"

#include "platform/core/PreferenceStore.h"

namespace cb {

bool SocialReward::grant(PreferenceStore& prefs, std::string_view flag) {
    if (prefs.getInt(flag) != 0) return false;
    prefs.setInt(keys::TotalCash, prefs.getInt(keys::TotalCash) + coins);
    prefs.setInt(flag, 1);
    return true;
}

}  // namespace cb
