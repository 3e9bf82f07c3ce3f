#pragma once
#include "platform/core/Component.h"
#include "platform/drive/VehicleController.h"
#include "platform/ui/Image.h"

namespace cb {

/// The left or right indicator button of the dashboard. A press switches the vehicle's
/// indicator to this side, or off when it already was; a press that finds this side's icon
/// plain white (off) also raises the request flags that the game's indicator handler reads.
class DashboardIndicator : public Component {
    CB_CLASS(DashboardIndicator, Component)
public:
    static bool SoundIsPlaying;
    static bool LeftIndBool;
    static bool RightIndBool;
    static void resetStatics();

    bool left = true;
    Ref<VehicleController> vehicle;  // empty: the current vehicle
    Ref<Image> icon;
    Color onColor{0.3f, 1.0f, 0.35f, 1};

    void press();
    void update() override;
};

}  // namespace cb
