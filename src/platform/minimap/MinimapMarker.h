#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace cb {

/// A marker drawn on the minimap at its object's position while shown. Removing it takes it
/// off the map for good.
class MinimapMarker : public Component {
    CB_CLASS(MinimapMarker, Component)
public:
    std::string icon = "pin";
    Color color = Color::bytes(255, 196, 0);
    bool shown = true;
    void remove();
};

}  // namespace cb
