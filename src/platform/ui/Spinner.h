#pragma once
#include "platform/core/Component.h"

namespace cb {

/// Turns its object steadily about the screen's normal in real time, so that a loading
/// icon keeps moving while the game is paused or a scene is being put together.
class Spinner : public Component {
    CB_CLASS(Spinner, Component)
public:
    /// As a transform's z angle reads: positive is counter-clockwise on screen.
    float degreesPerSecond = -300;

    void update() override;
};

}  // namespace cb
