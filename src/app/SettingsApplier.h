#pragma once
#include "platform/core/Module.h"
#include "shell/DisplaySettings.h"

namespace cb {

/// Puts the graphics and accessibility settings into effect at the start of every frame, so
/// that a change on a settings page shows at once and a restart finds them as they were
/// left: the interface's size, and the renderer's resolution, shadows and view distance
/// when there is one. The frame rate is the window loop's (DesktopApp).
class SettingsApplier : public Module {
public:
    void beforeUpdate(World& world) override;
    /// The settings as last put into effect.
    const DisplaySettings& current() const { return current_; }

private:
    DisplaySettings current_;
};

}  // namespace cb
