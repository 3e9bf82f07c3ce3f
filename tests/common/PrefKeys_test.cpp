/*
 * Pins the exact text of the numbered preference keys, because saved values are looked up by that
 * text and a changed spelling would no longer find them.
 */
#include <gtest/gtest.h>

#include "common/PrefKeys.h"

namespace keys = cb::keys;

TEST(PrefKeys, FamiliesBuildTheStoredSpelling) {
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(keys::busPurchasedKey(b), "Bus" + std::to_string(b) + "Purchased");
    EXPECT_EQ(keys::busPurchasedKey(2), keys::Bus2Purchased);
    // Indexed by mode number: 0 Day, 1 Autumn, 2 Snow, 3 Night.
    EXPECT_EQ(keys::modeLevelsCompleted[0], "DayLevelsCompleted");
    EXPECT_EQ(keys::modeLevelsCompleted[1], "AutumnLevelsCompleted");
    EXPECT_EQ(keys::modeLevelsCompleted[2], "SnowLevelsCompleted");
    EXPECT_EQ(keys::modeLevelsCompleted[3], "NightLevelsCompleted");
}
