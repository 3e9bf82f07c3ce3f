#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb {

/// Scene dressing that depends on the chosen level and bus, done when the level starts:
/// the last level's completion panel offers to finish the mode instead of a next level, the
/// waiting passenger walks to the chosen bus's door, and the level's traffic is set going.
class GameplaySceneSetup : public Component {
    CB_CLASS(GameplaySceneSetup, Component)
public:
    Ref<GameObject> nextButton;
    Ref<GameObject> finishModeButton;
    void start() override;
};

}  // namespace cb
