#pragma once
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace cb {

/// The root of an interface. Its children are laid out in a 1280 × 720 reference space that
/// the renderer scales to the window; `sortOrder` puts one canvas above another.
class Canvas : public Component {
    CB_CLASS(Canvas, Component)
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    int sortOrder = 0;
    /// The canvas's own rectangle in reference units; wider or taller than 1280 × 720 when
    /// the window's shape differs (the renderer sets it from the window).
    Rect rect() const { return {0, 0, width, height}; }
    float width = kReferenceWidth;
    float height = kReferenceHeight;
};

}  // namespace cb
