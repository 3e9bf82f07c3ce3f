#pragma once

namespace cb {
class GameObject;
class World;
}  // namespace cb

namespace cb::models {

/// Builds bus 0-3 as an object hierarchy under `parent` (a scene root when null). Children:
/// "Body", "Glass", "Interior", "Wheel FL"/"FR"/"RL"/"RR", "Door" (an Animator whose
/// "Open Car Door" opens its leaves), "HeadLights" (lit lenses and a spot light, inactive),
/// "Indicator L"/"Indicator R" (Animator disabled, IndicatorBlink over a "Lit" child),
/// "Exhaust" (inactive, children "Smoke 0" and "Smoke 1" with particle emitters),
/// "Steering Wheel" (turned with the steering), "Driver Eye" and "Rear Eye" (the driving
/// camera's mounts), "Door Volume" and "Passengers" (empty placement points), and three inactive cut-scene
/// cameras "Pick-up Camera", "Drop-off Camera" and "Level End Camera".
GameObject& buildBus(World& world, int busNumber, GameObject* parent = nullptr);

}  // namespace cb::models
