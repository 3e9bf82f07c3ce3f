#pragma once

namespace cb {

class ScenarioRunner;

/// The runner's link and share expectations, over what the game asked the system to do
/// since the run began:
///   expect opened "URL"              an address opened, exactly
///   expect opened-contains "TEXT"    an address opened that contains the text
///   expect shared "TEXT"             a share started with exactly that text
void addLinkCommands(ScenarioRunner& runner);

}  // namespace cb
