/*
 * Checks the icons' coverage bitmaps on the CPU: each must hold a moderate amount of ink and
 * differ clearly from the others, and the two indicator arrows must mirror each other.
 */
#include "platform/render/IconAtlas.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace cb {
namespace {

TEST(IconAtlas, EveryIconHasItsOwnVisibleShape) {
    IconAtlas atlas;  // no GL needed until the texture is asked for
    const int cells = IconAtlas::kCell * IconAtlas::kCell;
    // Bitmaps are kept so that the pairwise comparison below can run after the loop.
    std::vector<std::vector<std::uint8_t>> all;
    for (int i = 0; i < int(Icon::Count); ++i) {
        all.push_back(atlas.coverage(Icon(i)));
        long ink = 0;
        for (std::uint8_t c : all.back()) ink += c;
        // 255 in each texel would give a share of 1.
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
            // The summed difference must exceed 2% of the largest possible, which is 255 in each
            // texel.
            EXPECT_GT(diff, 255L * cells / 50) << "icons " << a << " and " << b << " look alike";
        }
}

TEST(IconAtlas, RightIndicatorMirrorsTheLeftOne) {
    IconAtlas atlas;
    auto left = atlas.coverage(Icon::IndicatorLeft), right = atlas.coverage(Icon::IndicatorRight);
    const int n = IconAtlas::kCell;
    // Column x pairs with n - 1 - x, so 0 meets the last; one level of difference is tolerated.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            ASSERT_NEAR(left[std::size_t(y * n + x)], right[std::size_t(y * n + n - 1 - x)], 1);
}

}  // namespace
}  // namespace cb
