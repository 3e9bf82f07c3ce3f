#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cb {

class FollowCamera;

/// Sits on the driving camera: puts it in the view the player last chose when a level
/// starts, cycles the views from the camera button (and its key) and keeps the choice in
/// the store; looks back while the look-back action is held.
class CameraViews : public Component {
    CB_CLASS(CameraViews, Component)
public:
    /// The new view's name, shown for a moment after a change (optional).
    Ref<Text> viewName;
    static constexpr float kNameSeconds = 1.6f;

    void start() override;
    void update() override;
    /// Button binding: the next view; the choice is stored at once.
    void onCameraButtonClick();
    /// "Chase", "Near chase", "Driver's seat", "High view".
    static const char* viewLabel(int view);

private:
    FollowCamera& camera();
    void showName();
    float nameFor_ = 0;
};

}  // namespace cb
