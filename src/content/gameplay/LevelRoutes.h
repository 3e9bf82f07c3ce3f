#pragma once

namespace cb {

/// Lets the autopilot drive the levels' own legs: a trip to a level's stop follows the leg
/// that ends there, from the point nearest the bus.
void installLevelRoutes();

}  // namespace cb
