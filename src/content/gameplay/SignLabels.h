#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb {

/// The names on the city's signs, written over their plates while the driving camera is near
/// enough to read them: street names at the corners, the stops' names on their signs and the
/// depots' names on their boards. Plates hidden behind a building or seen edge-on stay blank.
class SignLabels : public Component {
    CB_CLASS(SignLabels, Component)
public:
    enum class Kind { Street, Stop, Depot };
    struct Sign {
        glm::vec3 position{0.0f};
        glm::vec2 facing{0.0f};  // the plate's faces look along ±facing; zero: read from anywhere
        std::string text;
        Kind kind = Kind::Street;
    };
    std::vector<Sign> signs;
    Ref<GameObject> camera;
    /// Plates to write on, each an image with a text child "Name", under a parent that spans
    /// the screen; as many are shown at most.
    std::vector<Ref<GameObject>> plates;
    /// The driving screen's controls: a name whose plate would meet one is left unwritten.
    std::vector<Ref<GameObject>> keepClear;

    void lateUpdate() override;
    /// The texts shown in the last frame, nearest first (tests).
    const std::vector<std::string>& shown() const { return shown_; }

private:
    std::vector<std::string> shown_;
};

}  // namespace cb
