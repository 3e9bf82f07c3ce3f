#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/drive/VehicleController.h"

namespace cb {

/// The driving camera: a chase view behind the target vehicle that swings round with it,
/// looks a little into turns and keeps clear of buildings (it pulls in and climbs over the
/// bus rather than squeeze onto its roof); a near chase, a high view, and the driver's seat.
///
/// The driver's seat view sits at the target's child "Driver Eye" and, looking back, at its
/// child "Rear Eye" (both optional: a point near the front and the rear is used without).
/// From the seat the target's own glass is not drawn: seen from inside it only veils the road.
class FollowCamera : public Component {
    CB_CLASS(FollowCamera, Component)
public:
    enum class View { Chase, NearChase, Cockpit, High };
    static constexpr int kViewCount = 4;
    /// The view after `v`, round to the first.
    static View nextView(View v);

    Ref<VehicleController> targetVehicle;
    float distance = 15.5f; // chase view: metres behind the target's middle
    float height = 6.0f;    // and above its ground
    float lookAhead = 8;    // metres ahead of the target that the chase views look at
    float yawStiffness = 6; // how fast the chase views swing round behind the target, per second

    View view() const { return view_; }
    /// Changes the view at once; the next frame starts from the new view's resting place.
    void setView(View v);
    int viewIndex() const { return static_cast<int>(view_); }
    void setViewIndex(int v);
    /// While set, the view looks backwards: from ahead of the target back over it, or from
    /// the driver's seat out of the rear window.
    bool lookBack = false;
    /// Reduced motion: the chase views keep squarely behind the bus, swinging round at once
    /// and not looking into turns (for players whom camera motion makes unwell).
    bool steady = false;

    void lateUpdate() override;
    void onDisable() override;
    /// Puts the camera at its resting place at once (after a teleport or a view change).
    void snap();

private:
    struct Chase {
        float distance, height, lookAhead, lookHeight, fieldOfView;
    };
    Chase chaseFor(View v) const;
    void placeChase(float dt, bool instant);
    void placeCockpit(float dt, bool instant);
    /// How far (0 resting .. 1 pulled in and raised) the chase boom must give way to clear
    /// the scenery between the target and the camera, at the yaw `yaw`.
    float clearance(const Chase& c, float yaw) const;
    glm::vec3 boomPosition(const Chase& c, float yaw, float give) const;
    bool blocked(glm::vec3 from, glm::vec3 to, float* hitDistance = nullptr) const;
    void showTargetGlass(bool shown);

    View view_ = View::Chase;
    bool placed_ = false;
    bool lookingBack_ = false;
    float yaw_ = 0;        // the chase views' smoothed heading
    float yawRate_ = 0;    // the target's turn, radians a second, smoothed
    float lastHeading_ = 0;
    float give_ = 0;       // the boom's smoothed give-way, 0..1
    glm::vec3 lastTarget_{0.0f};
    Ref<GameObject> glassHiddenOn_;
};

}  // namespace cb
