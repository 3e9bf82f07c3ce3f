#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/adnet/AdPosition.h"
#include "platform/adnet/AdSize.h"
#include "platform/ui/RectTransform.h"

namespace cb::ui {

/// A banner slot of the ad service as it lies on a canvas: one size at one screen anchor.
struct BannerSlot {
    AdPosition position;
    AdSize size;
};

/// Canvas units per density-independent pixel of a banner. One: a large banner then takes
/// what it takes on a tablet-sized screen, and the layouts below leave room for it.
inline constexpr float kBannerUnitsPerDp = 1.0f;

glm::vec2 bannerAnchor(AdPosition p);
glm::vec2 bannerSize(AdSize s);
/// Where the slot's banner covers a canvas of the given rectangle.
Rect bannerRect(const BannerSlot& slot, const Rect& canvas);
bool intersects(const Rect& a, const Rect& b);

/// The slots the game's placements show (the ad service's names without "Banner").
namespace slots {
inline constexpr BannerSlot Smart{AdPosition::Top, BannerSize};
inline constexpr BannerSlot TopLeft{AdPosition::TopLeft, BannerSize};
inline constexpr BannerSlot TopRight{AdPosition::TopRight, BannerSize};
inline constexpr BannerSlot BottomLeft{AdPosition::BottomLeft, BannerSize};
inline constexpr BannerSlot BottomRight{AdPosition::BottomRight, BannerSize};
inline constexpr BannerSlot TopLeftLarge{AdPosition::TopLeft, MediumRectangleSize};
inline constexpr BannerSlot TopRightLarge{AdPosition::TopRight, MediumRectangleSize};
inline constexpr BannerSlot BottomLeftLarge{AdPosition::BottomLeft, MediumRectangleSize};
}  // namespace slots

}  // namespace cb::ui
