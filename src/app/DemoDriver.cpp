/*
 * Moves the demo by distance along a closed path: each update adds speed times frame time to two
 * running distances, one for the bus and one shared by the cars, and places the objects on the
 * loop. The turn the bus makes drives the steering wheel's value, and the late update sets the
 * camera behind the bus. One function applies the whole day or night look, at the start and after
 * each toggle. Empty object references are skipped.
 */
#include "app/DemoDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

CB_REFLECT(DemoDriver) {
    cls.field("busSpeed", &DemoDriver::busSpeed);
    cls.field("carSpeed", &DemoDriver::carSpeed);
    // The scene binds its button to this method by the name given here, so the two strings must
    // match.
    cls.method("toggleNight", &DemoDriver::toggleNight);
}

float DemoDriver::length() const {
    float total = 0;
    for (std::size_t i = 0; i < loop.size(); ++i)
        total += glm::distance(loop[i], loop[(i + 1) % loop.size()]);
    return total;
}

glm::vec2 DemoDriver::pointAt(float distance) const {
    if (loop.size() < 2) return {0, 0};
    const float total = length();
    // fmod keeps the sign, so a negative distance is lifted by one lap: on a 400 m loop, -10
    // becomes 390. The loop below then uses up whole segments until the rest falls inside one.
    // Should rounding leave a remainder past the last segment, the first point is returned.
    float d = std::fmod(distance, total);
    if (d < 0) d += total;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const float seg = glm::distance(a, b);
        if (d <= seg && seg > 0) return glm::mix(a, b, d / seg);
        d -= seg;
    }
    return loop.front();
}

// Faces the way the path goes; our objects look along -z.
void DemoDriver::place(GameObject& o, float distance, float lateral) {
    // Aiming at a point 3 m further on makes the heading start to turn before a corner of the path
    // and not snap at it.
    const glm::vec2 p = pointAt(distance), ahead = pointAt(distance + 3.0f);
    glm::vec2 dir = ahead - p;
    // With no direction to face, the object keeps its last pose; normalizing a zero vector would
    // give NaN.
    if (glm::length(dir) < 1e-4f) return;
    dir = glm::normalize(dir);
    // Heading along -z, dir is (0, -1) and this gives (1, 0), so a positive `lateral` lies to the
    // right.
    const glm::vec2 right{-dir.y, dir.x};
    const glm::vec2 at = p + right * lateral;
    o.transform().setPosition({at.x, 0.0f, at.y});
    const float yaw = glm::degrees(std::atan2(-dir.x, -dir.y));
    o.transform().setEulerAngles({0.0f, yaw, 0.0f});
}

void DemoDriver::start() { applyLook(); }

void DemoDriver::update() {
    const float dt = time().deltaTime;
    travelled_ += busSpeed * dt;
    carTravelled_ += carSpeed * dt;
    if (GameObject* b = bus.get()) {
        const glm::vec3 before = b->transform().forward();
        place(*b, travelled_, 2.0f);
        const glm::vec3 after = b->transform().forward();
        const float turn = glm::cross(before, after).y;  // positive turning left
        // The cross product is about the angle turned in radians, so dividing by dt gives a rate:
        // 0.3 a second to the right steers 0.36. The floor on dt avoids dividing by zero in a
        // frame without time.
        const float target = std::clamp(-turn / std::max(dt, 1e-3f) * 1.2f, -1.0f, 1.0f);
        // Closes part of the gap each frame; the cap at 1 keeps a frame longer than a quarter
        // second from overshooting.
        steer_ += (target - steer_) * std::min(1.0f, dt * 4.0f);
    }
    // One distance serves all the cars: they start 25 m along and 60 m apart, and odd ones take
    // the other side of the centre line.
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (GameObject* c = cars[i].get())
            place(*c, carTravelled_ + float(i) * 60.0f + 25.0f, (i % 2) ? -2.0f : 2.0f);
    if (Text* t = speedText.get()) t->text = std::to_string(int(std::lround(busSpeed * 3.6f))) + " km/h";
    if (Image* bar = timeBar.get()) {
        // Runs down once a minute: at 45 s it is 0.25, below the 0.3 where the colour changes.
        const float f = 1.0f - std::fmod(float(time().time), 60.0f) / 60.0f;
        bar->setFillAmount(f);
        bar->color = f > 0.3f ? Color::bytes(90, 210, 110) : Color::bytes(240, 90, 70);
    }
    // While the wheel is held its value is left to whoever holds it.
    if (SteeringWheel* w = wheel.get(); w && !w->held) w->value = steer_;
    if (Minimap* m = minimap.get()) {
        m->route.clear();
        // Both ends count, so the route is 21 points over the next 160 m.
        for (float d = 0; d <= 160.0f; d += 8.0f) m->route.push_back(pointAt(travelled_ + d));
    }
}

void DemoDriver::lateUpdate() {
    GameObject* b = bus.get();
    GameObject* cam = camera.get();
    if (!b || !cam) return;
    const glm::vec3 p = b->transform().position(), f = b->transform().forward();
    const glm::vec3 eye = p - f * 15.0f + glm::vec3(0, 6.5f, 0);
    const glm::vec3 look = p + f * 6.0f + glm::vec3(0, 1.5f, 0);
    cam->transform().setPosition(eye);
    cam->transform().setRotation(glm::quatLookAt(glm::normalize(look - eye), glm::vec3(0, 1, 0)));
}

void DemoDriver::toggleNight() {
    night_ = !night_;
    applyLook();
}

void DemoDriver::applyLook() {
    World& w = world();
    w.renderSettings().skybox = night_ ? nightSky : daySky;
    w.renderSettings().ambientLight = night_ ? Color{0.16f, 0.19f, 0.3f, 1} : Color{0.5f, 0.53f, 0.6f, 1};
    if (GameObject* s = sun.get())
        if (auto* l = s->getComponent<Light>()) {
            l->intensity = night_ ? 0.12f : 1.05f;
            l->color = night_ ? Color{0.6f, 0.7f, 1.0f, 1} : Color{1.0f, 0.96f, 0.88f, 1};
        }
    for (auto& h : headlights)
        if (Light* l = h.get()) l->setEnabled(night_);
    if (GameObject* n = nightDressing.get()) n->setActive(night_);
    // The label names the look a press will bring, not the one on show.
    if (Text* t = nightLabel.get()) t->text = night_ ? "Day" : "Night";
}

}  // namespace cb
