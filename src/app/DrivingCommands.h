#pragma once

#include <string>

#include <glm/glm.hpp>

namespace cb {

class GameObject;
class ScenarioRunner;
class World;

/// The active trigger volume with this tag nearest to `from`, or null.
GameObject* nearestTriggerVolume(World& world, const std::string& tag, glm::vec3 from);
/// Whether `p` stands inside one of the volume's trigger boxes (seen from above).
bool insideTriggerVolume(const GameObject& volume, glm::vec3 p);

/// The runner's driving commands: `drive-to "TAG"` drives the bus in play to the nearest
/// active trigger volume with that tag, `autopilot on|off` lets it drive the trip,
/// `place-bus X Y Z YAW` sets the bus in play down there at rest (for the stops the roads
/// never lead to, like the open quays).
void addDrivingCommands(ScenarioRunner& runner);

}  // namespace cb
