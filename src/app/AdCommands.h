#pragma once

namespace cb {

class ScenarioRunner;

/// The runner's ad commands over the world's local ad networks:
///   ads A interstitial|rewarded|banner fill|nofill    what network A's next loads do
///   ads B default|rewardedVideo ready|notready        what network B's placements report
///   ads finish | ads skip | ads close                 drive the full-screen ad on show
///   expect ad-showing NETWORK KIND | none
///   expect banner SLOT visible|hidden                 needs the ad service, which the splash starts
void addAdCommands(ScenarioRunner& runner);

}  // namespace cb
