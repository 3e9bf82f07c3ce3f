#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cb {

class GameObject;

/// The minimap: a view from above centred on its target object, with the markers of the
/// scene and the current route.
class Minimap : public Component {
    CB_CLASS(Minimap, Component)
public:
    Ref<GameObject> target;
    float radius = 120;  // metres shown from the centre to the edge
    /// The route drawn on the map (the level's current leg), in world x/z.
    std::vector<glm::vec2> route;
    /// The route as arrows pointing along it instead of dots: its way reads by shape, not
    /// by colour alone.
    bool routeArrows = false;
};

}  // namespace cb
