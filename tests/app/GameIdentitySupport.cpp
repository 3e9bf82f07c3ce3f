// The game's test programs run as the game does: named City Bus before the first test.
#include "common/GameIdentity.h"

namespace {
const bool named = (cb::useGameIdentity(), true);
}  // namespace
