#include "menus/SocialReward.h"

#include "common/Coins.h"
#include "platform/core/PreferenceStore.h"

namespace cb {

bool SocialReward::grant(PreferenceStore& prefs, std::string_view flag) {
    if (prefs.getInt(flag) != 0) return false;
    PreferenceStore::Batch together(prefs);  // the coins with the flag that pays them once
    coins::add(prefs, SocialReward::coins);
    prefs.setInt(flag, 1);
    return true;
}

}  // namespace cb
