/*
 * Starts a timed sequence that moves on without any input.
 */
#include "shell/SplashLoading.h"

#include "platform/core/World.h"

namespace cb {

CB_REFLECT(SplashLoading) { (void)cls; }

void SplashLoading::start() { startSequence(WaitForLoadingScreen()); }

Sequence SplashLoading::WaitForLoadingScreen() {
    co_await wait(5.5);
    // The index is read after the wait.
    world().loadScene(world().activeSceneIndex() + 1);
}

}  // namespace cb
