#include "content/BannerSlots.h"


namespace cb::ui {

glm::vec2 bannerAnchor(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return {0.5f, 0};
        case AdPosition::Bottom: return {0.5f, 1};
        case AdPosition::TopLeft: return {0, 0};
        case AdPosition::TopRight: return {1, 0};
        case AdPosition::BottomLeft: return {0, 1};
        case AdPosition::BottomRight: return {1, 1};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

glm::vec2 bannerSize(AdSize s) {
    return {static_cast<float>(s.width) * kBannerUnitsPerDp, static_cast<float>(s.height) * kBannerUnitsPerDp};
}

Rect bannerRect(const BannerSlot& slot, const Rect& canvas) {
    const glm::vec2 a = bannerAnchor(slot.position), size = bannerSize(slot.size);
    return {canvas.x + (canvas.w - size.x) * a.x, canvas.y + (canvas.h - size.y) * a.y, size.x, size.y};
}

bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace cb::ui
