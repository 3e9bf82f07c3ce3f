#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb::ui {

/// Shrinks a row laid out for the reference width when the window's canvas is narrower
/// (4:3, 5:4): the whole group, its controls, their icons and words, scaled alike so that
/// every part stays on the screen and a press still lands where it is drawn.
class FitToCanvas : public Component {
    CB_CLASS(FitToCanvas, Component)
public:
    float margin = 12;
    void lateUpdate() override;

private:
    struct Placed {
        Ref<GameObject> object;
        glm::vec2 position, size;
        float fontSize = 0, cornerRadius = 0;
    };
    void remember(GameObject& o, bool root);
    std::vector<Placed> placed_;
    float scale_ = 1;
};

}  // namespace cb::ui
