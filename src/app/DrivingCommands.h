#pragma once

namespace cb {

class ScenarioRunner;

/// The runner's driving commands: `drive-to "TAG"` drives the bus in play to the nearest
/// active trigger volume with that tag, `autopilot on|off` lets it drive the trip.
void addDrivingCommands(ScenarioRunner& runner);

}  // namespace cb
