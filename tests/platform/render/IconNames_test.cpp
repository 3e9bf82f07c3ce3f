/*
 * Checks that icon lookup ignores case and accepts hyphens, underscores or spaces between words,
 * and that a failed lookup gives an empty optional.
 */
#include "platform/render/IconNames.h"

#include <gtest/gtest.h>

namespace cb {

TEST(IconNames, ScenesNameIconsLooselyAndUnknownNamesFindNothing) {
    const std::pair<const char*, Icon> names[] = {
        {"pause", Icon::Pause},           {"fuel-pump", Icon::FuelPump},
        {"Steering Wheel", Icon::SteeringWheel}, {"indicator_left", Icon::IndicatorLeft},
        {"INDICATOR-RIGHT", Icon::IndicatorRight}, {"coin", Icon::Coin},
        {"arrow-right", Icon::ArrowRight}, {"x", Icon::Close},
        {"hand", Icon::Hand},             {"Spinner", Icon::Spinner},
    };
    for (const auto& [name, icon] : names) {
        auto found = IconNames::find(name);
        // Stops here on a miss, since the next line dereferences the optional.
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(*found, icon) << name;
    }
    // Starts with the listed name "hand", so matching a prefix is not enough.
    EXPECT_FALSE(IconNames::find("handbag").has_value());
    EXPECT_FALSE(IconNames::find("").has_value());
}

}  // namespace cb
