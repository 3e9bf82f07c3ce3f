#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>

namespace cb {

class GameObject;

/// The vehicle the player drives, as the street sees it: traffic gathers round it, walkers
/// keep near it and out of its way.
struct FocusVehicle {
    GameObject* object = nullptr;
    glm::vec3 halfExtents{0.0f};  // its body's box, in its own axes (it faces -z)
    float speedKmh = 0.0f;        // along its heading; negative while backing up
    bool horn = false;            // sounding: the way ahead is cleared
};

/// Says which vehicle that is, asked afresh each time it is needed, so that the focus
/// follows the vehicle in play; empty while there is none. The content supplies it.
using PlayerFocus = std::function<std::optional<FocusVehicle>()>;

}  // namespace cb
