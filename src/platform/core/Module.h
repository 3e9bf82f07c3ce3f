#pragma once

namespace cb {

class World;

/// An engine service with frame hooks (physics, audio, rendering, UI input). Modules are
/// owned by the world and called in the order they were added.
class Module {
public:
    virtual ~Module() = default;
    /// One fixed physics step of `dt` game seconds.
    virtual void fixedStep(World&, float /*dt*/) {}
    /// After input, before the components' updates.
    virtual void beforeUpdate(World&) {}
    /// After lateUpdate, before scene loads.
    virtual void afterLateUpdate(World&) {}
    /// Draws (or, headless, does nothing) once per frame.
    virtual void render(World&) {}
    /// A scene is about to be unloaded.
    virtual void sceneUnloading(World&) {}
};

}  // namespace cb
