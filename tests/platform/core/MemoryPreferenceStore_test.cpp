/*
 * Checks that the in-memory store answers with the default of the type asked for when a key is
 * absent or holds another type.
 */
#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"

using cb::MemoryPreferenceStore;

TEST(MemoryPreferenceStore, MissingAndMistypedKeysReadAsDefaults) {
    MemoryPreferenceStore s;
    EXPECT_EQ(s.getInt("TotalCash"), 0);
    s.setFloat("volume", 0.5f);
    s.setString("NameAvatar", "Ann");
    EXPECT_EQ(s.getInt("volume"), 0);
    EXPECT_EQ(s.getString("volume"), "");
    EXPECT_FLOAT_EQ(s.getFloat("NameAvatar"), 0.0f);
    s.setInt("volume", 3);  // a write with another type replaces the key
    EXPECT_EQ(s.getInt("volume"), 3);
    EXPECT_FLOAT_EQ(s.getFloat("volume"), 0.0f);
    s.wipe();
    // Wiping removes the key itself, not just its value.
    EXPECT_EQ(s.typeOf("volume"), cb::PreferenceStore::Type::Missing);
}
