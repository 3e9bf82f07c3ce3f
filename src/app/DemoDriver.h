#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SkyMaterial.h"

namespace cb {

class GameObject;
class Text;
class Image;
class Light;
class Minimap;
class SteeringWheel;

/// Drives the stand-in demo: the bus and a few cars round a loop road, the camera behind
/// the bus, the readouts on the interface, and day or night on a button.
class DemoDriver : public Component {
    CB_CLASS(DemoDriver, Component)
public:
    std::vector<glm::vec2> loop;  // closed path, world x/z
    float busSpeed = 11;          // metres a second
    float carSpeed = 8;
    Ref<GameObject> bus;
    Ref<GameObject> camera;
    std::vector<Ref<GameObject>> cars;
    std::vector<Ref<Light>> headlights;
    Ref<GameObject> nightDressing;
    Ref<GameObject> sun;
    Ref<Text> speedText;
    Ref<Text> nightLabel;
    Ref<Image> timeBar;
    Ref<Minimap> minimap;
    Ref<SteeringWheel> wheel;
    SkyMaterialPtr daySky, nightSky;

    void start() override;
    void update() override;
    void lateUpdate() override;
    /// Switches between the day and the night look.
    void toggleNight();
    bool night() const { return night_; }

private:
    glm::vec2 pointAt(float distance) const;
    float length() const;
    void place(GameObject& o, float distance, float lateral);
    void applyLook();
    float travelled_ = 0;
    float carTravelled_ = 0;
    float steer_ = 0;
    bool night_ = false;
};

}  // namespace cb
