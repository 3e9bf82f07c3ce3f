#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "content/BannerSlots.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"

namespace cb::ui {

/// Keeps a panel clear of what may be up with it: the banner slots its placements show and
/// other panels (while they are shown). Each frame the panel goes where it was placed, or
/// as little beside, above or below that as clears them all while staying on the canvas,
/// whatever the window's shape.
class KeepClear : public Component {
    CB_CLASS(KeepClear, Component)
public:
    std::vector<BannerSlot> slots;
    List<Ref<GameObject>> others;
    float margin = 12;

    void lateUpdate() override;

private:
    bool placed_ = false;
    glm::vec2 home_{0};
};

}  // namespace cb::ui
