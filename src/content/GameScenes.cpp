#include "content/GameScenes.h"

#include "platform/core/World.h"

namespace cb {

// The scenes are built as their screens and levels land; an index without a scene is
// refused by the runner and the program with a clear message.
void registerGameScenes(World&) {}

}  // namespace cb
