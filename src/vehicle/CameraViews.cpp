#include "vehicle/CameraViews.h"

#include "common/PrefKeys.h"
#include "common/Required.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"

namespace cb {

CB_REFLECT(CameraViews) {
    cls.field("viewName", &CameraViews::viewName);
    cls.method("onCameraButtonClick", &CameraViews::onCameraButtonClick);
}

const char* CameraViews::viewLabel(int view) {
    static const char* const kNames[FollowCamera::kViewCount] = {"Chase", "Near chase", "Driver's seat", "High view"};
    return view >= 0 && view < FollowCamera::kViewCount ? kNames[view] : "";
}

FollowCamera& CameraViews::camera() { return required<FollowCamera>(gameObject(), "follow camera"); }

void CameraViews::start() {
    // A value the game never wrote (a damaged or foreign store) leaves the chase view.
    camera().setViewIndex(prefs().getInt(keys::CameraModeToPlay));
    if (viewName) viewName->gameObject().setActive(false);
}

void CameraViews::onCameraButtonClick() {
    FollowCamera& cam = camera();
    cam.setView(FollowCamera::nextView(cam.view()));
    prefs().setInt(keys::CameraModeToPlay, cam.viewIndex());
    showName();
}

void CameraViews::showName() {
    if (!viewName) return;
    viewName->text = viewLabel(camera().viewIndex());
    viewName->gameObject().setActive(true);
    nameFor_ = kNameSeconds;
}

void CameraViews::update() {
    // The camera button has its key through the driving shortcuts; the look back is held.
    camera().lookBack = world().input().action(Action::LookBack);
    if (nameFor_ > 0) {
        nameFor_ -= time().unscaledDeltaTime;
        if (nameFor_ <= 0 && viewName) viewName->gameObject().setActive(false);
    }
}

}  // namespace cb
