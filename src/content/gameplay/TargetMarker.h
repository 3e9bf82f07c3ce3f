#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace cb {

class RouteGuide;

/// Shows where the stop of the current leg is: a pin over it while it is in the driving
/// camera's view, and while it is not, a marker near the edge of the view with a pointer
/// turned towards it. The marker keeps to an oval round the middle of the screen, clear of
/// the controls along the edges.
class TargetMarker : public Component {
    CB_CLASS(TargetMarker, Component)
public:
    Ref<RouteGuide> guide;
    Ref<GameObject> camera;  // the driving camera's object
    Ref<GameObject> pin;     // centred on its place in its parent, which spans the screen
    Ref<GameObject> edge;
    Ref<GameObject> pointer; // a child of `edge`, turned towards the stop
    Ref<Image> pinIcon, edgeIcon;
    /// The driving screen's controls: the pin is not drawn over them.
    std::vector<Ref<GameObject>> keepClear;
    glm::vec2 oval{400, 190};     // half sizes of the marker's path, canvas units
    glm::vec2 ovalCentre{0, 10};  // from the middle of the screen
    float pinHeight = 8;          // metres above the stop, clear of its sign
    float hideWithin = 12;        // metres from the stop: the bus is there

    void lateUpdate() override;
    /// Whether the stop was in view in the last frame (tests).
    bool inView() const { return inView_; }

private:
    bool inView_ = false;
};

}  // namespace cb
