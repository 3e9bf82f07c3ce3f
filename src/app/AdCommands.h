#pragma once

namespace cb {

class ScenarioRunner;
class World;

/// The runner's ad commands over the world's local ad networks:
///   ads A interstitial|rewarded|banner fill|nofill    what network A's next loads do
///   ads B default|rewardedVideo ready|notready        what network B's placements report
///   ads finish | ads skip | ads close                 drive the full-screen ad on show
///   ads service                                       start the ad service, as the splash does
///   expect ad-showing NETWORK KIND | none
///   expect banner SLOT visible|hidden
void addAdCommands(ScenarioRunner& runner);

/// Creates the ad service on an object of its own (which keeps itself across scene loads)
/// with every banner slot and network A's rewarded video requested, unless a service
/// already runs. Returns false when there was one.
bool startAdService(World& world);

}  // namespace cb
