/*
 * Looks for a bridge among the world's modules before adding the desktop one, so another bridge
 * must be installed before the first call.
 */
#include "platform/android/JavaBridge.h"

#include <memory>

#include "platform/android/DesktopJavaBridge.h"
#include "platform/core/World.h"

namespace cb {

JavaBridge& JavaBridge::of(World& world) {
    if (auto* b = world.module<JavaBridge>()) return *b;
    return world.addModule(std::make_unique<DesktopJavaBridge>(&world));
}

}  // namespace cb
