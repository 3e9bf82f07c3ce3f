/*
 * Turns a banner slot into the rectangle it covers on a canvas, so that layouts can be tested
 * against it with intersects().
 */
#include "content/BannerSlots.h"

#include "content/UiBuilder.h"

namespace cb::ui {

glm::vec2 bannerAnchor(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return anchorPoint(Anchor::Top);
        case AdPosition::Bottom: return anchorPoint(Anchor::Bottom);
        case AdPosition::TopLeft: return anchorPoint(Anchor::TopLeft);
        case AdPosition::TopRight: return anchorPoint(Anchor::TopRight);
        case AdPosition::BottomLeft: return anchorPoint(Anchor::BottomLeft);
        case AdPosition::BottomRight: return anchorPoint(Anchor::BottomRight);
        case AdPosition::Center: return anchorPoint(Anchor::Center);
    }
    // Reached only by a value that matches none of the cases above.
    return anchorPoint(Anchor::Center);
}

glm::vec2 bannerSize(AdSize s) {
    return {static_cast<float>(s.width) * kBannerUnitsPerDp, static_cast<float>(s.height) * kBannerUnitsPerDp};
}

// The anchor is a fraction of the free space, not of the canvas, so a banner that fits stays
// inside: on a canvas 1280 wide at x = 0, a 300-wide banner with a.x = 1 starts at 980.
Rect bannerRect(const BannerSlot& slot, const Rect& canvas) {
    const glm::vec2 a = bannerAnchor(slot.position), size = bannerSize(slot.size);
    return {canvas.x + (canvas.w - size.x) * a.x, canvas.y + (canvas.h - size.y) * a.y, size.x, size.y};
}

// Strict comparisons: rectangles that merely share an edge do not intersect.
bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace cb::ui
