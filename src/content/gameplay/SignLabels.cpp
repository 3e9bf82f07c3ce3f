#include "content/gameplay/SignLabels.h"

#include <algorithm>
#include <cmath>

#include "content/gameplay/ScreenProjection.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

namespace {

struct Look {
    float reach;  // metres within which the plate can be read
    Color plate, text;
};
Look lookOf(SignLabels::Kind k) {
    switch (k) {
        case SignLabels::Kind::Stop: return {60, Color::bytes(255, 196, 40), Color::bytes(30, 36, 48)};
        case SignLabels::Kind::Depot: return {90, Color::bytes(44, 92, 160), Color::white()};
        default: return {45, Color::bytes(30, 74, 150), Color::white()};
    }
}
constexpr float kEdgeOn = 0.3f;     // |cos| below this the plate is seen edge-on
constexpr int kRaysAtMost = 12;     // occlusion tests a frame
constexpr float kSamePost = 2.0f;   // metres between plates that share a post
constexpr float kViewX = 0.8f, kViewFoot = -0.4f;  // of the view's half width and height

}  // namespace

CB_REFLECT(SignLabels) { cls.field("camera", &SignLabels::camera); }

void SignLabels::lateUpdate() {
    if (!world().app().presented) return;
    shown_.clear();
    std::size_t used = 0;
    ScreenProjection view;
    Rect screen{0, 0, 1280, 720};
    if (!plates.empty() && plates.front() && plates.front()->parent())
        if (auto* rt = plates.front()->parent()->getComponent<RectTransform>()) screen = rt->canvasRect();
    if (camera && !plates.empty() && ScreenProjection::of(*camera, screen, view)) {
        const glm::vec3 eye = camera->transform().position();
        struct Seen {
            float distance;
            const Sign* sign;
            glm::vec4 clip;
            float faceOn;  // 1 seen square on, down to kEdgeOn
        };
        std::vector<Seen> seen;
        for (const Sign& s : signs) {
            const glm::vec3 to = s.position - eye;
            const float d = glm::length(to);
            if (d > lookOf(s.kind).reach || d < 1.0f) continue;
            const glm::vec2 flat(to.x, to.z);
            float faceOn = 1;
            if (glm::length(s.facing) > 0 && glm::length(flat) > 1e-3f)
                faceOn = std::abs(glm::dot(glm::normalize(flat), glm::normalize(s.facing)));
            if (faceOn < kEdgeOn) continue;
            const glm::vec4 clip = view.clip(s.position);
            // Only over the open view: the edges and the foot of the screen hold the controls.
            if (clip.w <= 0.1f || std::abs(clip.x) > kViewX * clip.w || clip.y > clip.w || clip.y < kViewFoot * clip.w)
                continue;
            seen.push_back({d, &s, clip, faceOn});
        }
        // Of the plates on one post only the one seen most squarely is written: the driver
        // reads the street that crosses the way ahead, not the one being driven along.
        std::vector<Seen> best;
        for (const Seen& a : seen)
            if (std::none_of(seen.begin(), seen.end(), [&](const Seen& b) {
                    return &a != &b && b.faceOn > a.faceOn && glm::distance(a.sign->position, b.sign->position) < kSamePost;
                }))
                best.push_back(a);
        seen.swap(best);
        std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
        auto* physics = world().module<PhysicsSystem>();
        int rays = 0;
        for (const Seen& s : seen) {
            if (used >= plates.size() || rays >= kRaysAtMost) break;
            if (physics) {
                ++rays;
                auto hit = physics->physics().raycast(eye, s.sign->position, RayFilter::StaticOnly);
                // The plate's own post and the kerb it stands on are no cover.
                if (hit && hit->distance < s.distance - 1.5f) continue;
            }
            // Nearer plates read larger, as the real ones would.
            const float size = std::clamp(400.0f / s.distance, 13.0f, 22.0f);
            const glm::vec2 box{static_cast<float>(s.sign->text.size()) * size * 0.58f + size, size * 1.6f};
            const glm::vec2 at = view.fromCentre(s.clip);
            if (meetsAny(view.box(at, box), keepClear)) continue;
            GameObject* plate = plates[used].get();
            if (!plate) break;
            ++used;
            const Look look = lookOf(s.sign->kind);
            auto* name = plate->findChild("Name");
            if (auto* t = name ? name->getComponent<Text>() : nullptr) {
                t->text = s.sign->text;
                t->fontSize = size;
                t->color = look.text;
            }
            if (auto* img = plate->getComponent<Image>()) img->color = look.plate;
            if (auto* rt = plate->getComponent<RectTransform>()) {
                rt->anchoredPosition = at;
                rt->sizeDelta = box;
            }
            if (name)
                if (auto* rt = name->getComponent<RectTransform>()) rt->sizeDelta = box;
            plate->setActive(true);
            shown_.push_back(s.sign->text);
        }
    }
    for (std::size_t i = used; i < plates.size(); ++i)
        if (plates[i]) plates[i]->setActive(false);
}

}  // namespace cb
