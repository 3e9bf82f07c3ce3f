#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace cb {

/// What a control with a look of its own draws with: shapes and named icons in pixels (y
/// down), turned about a point. The interface's painter hands it over in drawing order, so
/// the interface needs to know no such control.
class WidgetPaint {
public:
    virtual ~WidgetPaint() = default;
    /// Pixels per canvas unit.
    virtual float scale() const = 0;
    virtual void shadow(const Rect& r, float radius, float softness, const glm::vec4& colour) = 0;
    virtual void circle(glm::vec2 centre, float radius, const glm::vec4& colour) = 0;
    /// The icon that sprites call `name`, filling the square `r`; nothing for a name unknown.
    virtual void icon(std::string_view name, const Rect& r, const glm::vec4& colour) = 0;
    /// Turns what follows by `radians` about `pivot` (clockwise on the screen) until the pop.
    virtual void pushTransform(glm::vec2 pivot, float radians) = 0;
    virtual void popTransform() = 0;
    /// How a held and a disabled control look, and the accent a focused one is outlined in.
    virtual glm::vec4 pressed(const glm::vec4& colour) const = 0;
    virtual glm::vec4 disabled(const glm::vec4& colour) const = 0;
    virtual glm::vec4 accent() const = 0;
};

}  // namespace cb
