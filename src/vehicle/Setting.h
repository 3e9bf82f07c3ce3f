#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb {

/// A settings panel for drive side and steering mode: stores the choice and marks it.
class Setting : public Component {
    CB_CLASS(Setting, Component)
public:
    Ref<GameObject> selectedArrows;
    Ref<GameObject> UnselectedArrows;
    Ref<GameObject> unSelectedSteering;
    Ref<GameObject> selectedSteering;
    Ref<GameObject> selectedRightDrivePanel;
    Ref<GameObject> unselectedRightDrivePanel;
    Ref<GameObject> selectedLeftDrivePanel;
    Ref<GameObject> unselectedLeftDrivePanel;

    void onSteeringModeClick();
    void onArrowsModeClick();
    void onLeftDriveRadioClick();
    void onRightDriveRadioClick();
};

}  // namespace cb
