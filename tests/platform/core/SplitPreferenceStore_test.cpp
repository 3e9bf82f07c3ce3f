/*
 * Checks that the split store sends each key to one of two backing stores, chosen by a predicate,
 * and that reads follow the same choice. The tests write through the split and then look into both
 * backing stores directly. The second test covers copying a list of keys from one store to
 * another.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/SplitPreferenceStore.h"

using cb::MemoryPreferenceStore;
using cb::PreferenceStore;
using cb::SplitPreferenceStore;
using Type = PreferenceStore::Type;

namespace {

struct Stores {
    // Borrowed pointers: the split owns both stores, so these are valid only while it lives.
    MemoryPreferenceStore* progress;
    MemoryPreferenceStore* settings;
    std::unique_ptr<SplitPreferenceStore> split;
};

Stores make() {
    auto p = std::make_unique<MemoryPreferenceStore>();
    auto s = std::make_unique<MemoryPreferenceStore>();
    // Taken before the moves below, which empty p and s but leave the stores at the same
    // addresses.
    Stores out{p.get(), s.get(), nullptr};
    out.split = std::make_unique<SplitPreferenceStore>(std::move(p), std::move(s),
                                                       [](std::string_view k) { return k == "volume" || k == "Name"; });
    return out;
}

}  // namespace

TEST(SplitPreferenceStore, EachKeyLivesInItsOwnStoreAndReadsBackThroughTheSplit) {
    Stores st = make();
    PreferenceStore& store = *st.split;
    store.setInt("TotalCash", 900);
    store.setFloat("volume", 0.25f);
    store.setString("Name", "Ada");
    EXPECT_EQ(st.progress->typeOf("TotalCash"), Type::Int);
    EXPECT_EQ(st.settings->typeOf("TotalCash"), Type::Missing);
    EXPECT_EQ(st.settings->getFloat("volume"), 0.25f);
    EXPECT_EQ(st.progress->typeOf("volume"), Type::Missing);
    EXPECT_EQ(st.settings->getString("Name"), "Ada");
    EXPECT_EQ(store.getInt("TotalCash"), 900);
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
    EXPECT_EQ(store.typeOf("Name"), Type::String);
    // A setting written into the progress store behind the split's back is not what it reads.
    st.progress->setFloat("volume", 0.9f);
    // Still 0.25: the predicate sends volume to the settings store, and the progress store is not
    // consulted for it.
    EXPECT_EQ(store.getFloat("volume"), 0.25f);

    store.wipe();
    EXPECT_EQ(store.typeOf("TotalCash"), Type::Missing);
    EXPECT_EQ(store.typeOf("volume"), Type::Missing);
    EXPECT_TRUE(st.progress->values().empty());
    EXPECT_TRUE(st.settings->values().empty());
}

TEST(SplitPreferenceStore, CopyKeysCarriesTypesAndSkipsMissingKeys) {
    MemoryPreferenceStore from, to;
    from.setInt("a", 3);
    from.setFloat("b", 0.5f);
    from.setString("c", "x");
    from.setInt("other", 7);
    // The result counts keys really copied: a, b and c make 3, absent adds nothing, and other
    // stays behind because it is not listed.
    EXPECT_EQ(SplitPreferenceStore::copyKeys(from, to, {"a", "b", "c", "absent"}), 3);
    EXPECT_EQ(to.typeOf("a"), Type::Int);
    EXPECT_EQ(to.getInt("a"), 3);
    EXPECT_EQ(to.typeOf("b"), Type::Float);
    EXPECT_EQ(to.getString("c"), "x");
    EXPECT_EQ(to.typeOf("absent"), Type::Missing);
    EXPECT_EQ(to.typeOf("other"), Type::Missing);
}
