#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace cb {

/// Something drawn on a canvas. A graphic that is a raycast target catches pointer presses,
/// so a panel with a background blocks the controls beneath it.
class Graphic : public Component {
    CB_CLASS(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

}  // namespace cb
