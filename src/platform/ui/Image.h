#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace cb {

/// A filled shape or an icon. `fillAmount` is clamped to 0-1 as every setter is.
class Image : public Graphic {
    CB_CLASS(Image, Graphic)
public:
    enum class Shape { Rect, Rounded, Circle };
    enum class Fill { None, Horizontal, Vertical, Radial };

    Shape shape = Shape::Rounded;
    float cornerRadius = 14;
    /// An icon drawn in code (e.g. "pause", "horn"), empty for a plain shape.
    std::string sprite;
    Fill fill = Fill::None;
    Color borderColor = Color::clear();
    float borderWidth = 0;
    bool shadow = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

private:
    float fillAmount_ = 1;
};

}  // namespace cb
