#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb {

/// Sits on a mode's dressing: when the mode is shown, tells the driving camera how far it
/// draws the city's small facade details, which the mode's fog decides.
class ModeCullDistances : public Component {
    CB_CLASS(ModeCullDistances, Component)
public:
    // Window panes, and the lit windows of the night, each on a layer of their own.
    static constexpr int kFacadeDetailLayer = 12;
    static constexpr int kLitWindowLayer = 13;
    static constexpr int kStreetPropLayer = 14;

    Ref<GameObject> camera;
    float facadeDetail = 150;
    float litWindows = 340;
    float streetProps = 150;

    void onEnable() override { apply(); }
    // The camera's own start hands it a fresh table; the shown mode's layers are set again
    // after it, every frame, since the two starts come in no fixed order.
    void lateUpdate() override { apply(); }

private:
    void apply();
};

}  // namespace cb
