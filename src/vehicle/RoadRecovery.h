#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "vehicle/StuckWatch.h"

namespace cb {

/// "Back on the road": puts a bus that is stuck or lost back on its way, and notices when it
/// is stuck.
///
/// The bus is set down standing on the nearest lane of the route the minimap shows (or of
/// any road, without one), facing along it, where it has room clear of cars and walkers. It
/// costs `cost` seconds of the level timer, so that it is not a shortcut. It can be used only
/// while the player drives: not in a cut-scene, at a stop, paused, or once the level is over.
///
/// Stuck: the throttle (or the brake, backing up) held for `stuckAfter` seconds without the
/// bus getting `progress` metres anywhere (see StuckWatch). The prompt is shown then, until
/// the bus moves on.
class RoadRecovery : public Component {
    CB_CLASS(RoadRecovery, Component)
public:
    /// The on-screen button; pressable only while recovery can be used.
    Ref<GameObject> button;
    /// Shown while the bus is stuck; its text names the key.
    Ref<GameObject> stuckPrompt;
    Ref<Text> stuckText;
    float cost = 10.0f;
    float stuckAfter = 6.0f;
    float progress = 3.0f;

    /// The handler: the bus back on its route, if recovery can be used now.
    void backOnTheRoad();
    /// Whether it can be used now.
    bool available() const;
    bool stuck() const { return watch_.stuck(); }

    struct Spot {
        glm::vec2 centre, direction;
    };
    /// Where backOnTheRoad would put the bus now.
    std::optional<Spot> findSpot() const;

    void update() override;

private:
    StuckWatch watch_;
};

}  // namespace cb
