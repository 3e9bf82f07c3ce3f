#include "platform/render/IconSet.h"

#include <gtest/gtest.h>

#include "platform/render/IconAtlas.h"
#include "platform/render/IconShapes.h"

namespace cb {
namespace {

// A set brings its icons under loose names, and the atlas lays them out a cell each, in
// the order they were added.
TEST(IconSet, NamesAreLooseAndTheAtlasKeepsTheOrder) {
    IconSet set;
    const auto disc = set.add({"Full Disc", "dot"}, [](glm::vec2 p) { return iconShapes::circle(p, {0, 0}, 0.9f); });
    const auto bar = set.add({"bar"}, [](glm::vec2 p) { return iconShapes::box(p, {0, 0}, {0.9f, 0.2f}); });
    EXPECT_EQ(set.find("full_disc"), disc);
    EXPECT_EQ(set.find("DOT"), disc);
    EXPECT_EQ(set.find("bar"), bar);
    EXPECT_FALSE(set.find("disc").has_value());
    EXPECT_FALSE(set.find("-").has_value());

    const int cell = IconAtlas::kCell;
    const std::vector<std::uint8_t>& sheet = set.sheet(cell, IconAtlas::kColumns);
    const std::size_t width = std::size_t(cell) * IconAtlas::kColumns;
    ASSERT_EQ(sheet.size(), width * std::size_t(cell));
    auto at = [&](int x, int y) { return sheet[std::size_t(y) * width + std::size_t(x)]; };
    // The disc's centre is solid; the bar's cell, next along, is inked in its middle row
    // only; the cells after them are empty.
    EXPECT_EQ(at(cell / 2, cell / 2), 255);
    EXPECT_EQ(at(cell + cell / 2, cell / 2), 255);
    EXPECT_EQ(at(cell + cell / 2, cell / 8), 0);
    EXPECT_EQ(at(2 * cell + cell / 2, cell / 2), 0);
    EXPECT_EQ(&set.sheet(cell, IconAtlas::kColumns), &sheet) << "made once";
}

}  // namespace
}  // namespace cb
