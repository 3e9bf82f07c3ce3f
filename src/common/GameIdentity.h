#pragma once

namespace cb {

/// Names the program City Bus for the platform (its folders, window title, variables, site
/// and the stand-in ads' creatives). Called first thing by every program of the game.
void useGameIdentity();

}  // namespace cb
