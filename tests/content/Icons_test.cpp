/*
 * Draws the game's icons at the size of an atlas cell and measures the pixels, then looks icons up
 * by name. The pixel tests guard against empty, solid, lookalike or wrongly mirrored shapes. The
 * name test covers loose spelling, second names and names that must find nothing.
 */
#include "content/Icons.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/render/IconAtlas.h"

namespace cb {
namespace {

const IconSet& icons() { return content::icons(); }

TEST(Icons, EveryIconHasItsOwnVisibleShape) {
    const int cells = IconAtlas::kCell * IconAtlas::kCell;
    std::vector<std::vector<std::uint8_t>> all;
    for (std::size_t i = 0; i < icons().size(); ++i) {
        all.push_back(icons().coverage(IconSet::Id(i), IconAtlas::kCell));
        long ink = 0;
        for (std::uint8_t c : all.back()) ink += c;
        // Coverage runs from 0 to 255 a pixel, so a fully solid cell has a share of 1.
        double share = double(ink) / (255.0 * cells);
        EXPECT_GT(share, 0.04) << "icon " << i << " is nearly empty";
        EXPECT_LT(share, 0.7) << "icon " << i << " is nearly a solid block";
        // The border of the cell stays clear so that neighbours never bleed in.
        for (int k = 0; k < IconAtlas::kCell; ++k) EXPECT_EQ(all.back()[std::size_t(k)], 0) << i;
    }
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            long diff = 0;
            for (int k = 0; k < cells; ++k) diff += std::abs(int(all[a][std::size_t(k)]) - int(all[b][std::size_t(k)]));
            // The limit is 2 % of the largest possible difference, as if one pixel in fifty
            // changed from clear to solid.
            EXPECT_GT(diff, 255L * cells / 50) << "icons " << a << " and " << b << " look alike";
        }
}

TEST(Icons, RightIndicatorMirrorsTheLeftOne) {
    auto left = icons().coverage(*icons().find("indicator-left"), IconAtlas::kCell);
    auto right = icons().coverage(*icons().find("indicator-right"), IconAtlas::kCell);
    const int n = IconAtlas::kCell;
    // Column x on the left matches column n - 1 - x on the right, so 0 pairs with n - 1. A
    // difference of 1 is allowed for rounding.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            ASSERT_NEAR(left[std::size_t(y * n + x)], right[std::size_t(y * n + n - 1 - x)], 1);
}

TEST(Icons, ScenesNameIconsLooselyAndUnknownNamesFindNothing) {
    // Each name, and the name another way of writing it finds the same icon by.
    const std::pair<const char*, const char*> names[] = {
        {"pause", "Pause"},          {"fuel-pump", "FUEL_PUMP"},       {"Steering Wheel", "steering-wheel"},
        {"indicator_left", "indicator left"}, {"INDICATOR-RIGHT", "indicatorright"}, {"coin", "coins"},
        {"arrow-right", "next"},    {"x", "close"},                   {"hand", "pointer"},
        {"Spinner", "loading"},
    };
    for (const auto& [name, other] : names) {
        auto found = icons().find(name);
        // Checked first, because two names that both find nothing would compare equal below.
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(icons().find(other), found) << other;
    }
    EXPECT_NE(icons().find("indicator-left"), icons().find("indicator-right"));
    // Begins with the known name "hand", so a lookup that matched on the beginning alone would
    // fail here.
    EXPECT_FALSE(icons().find("handbag").has_value());
    EXPECT_FALSE(icons().find("").has_value());
}

}  // namespace
}  // namespace cb
