/*
 * Builds the garage stand as a root object that carries the Turntable, with the platform mesh as
 * its child. Because the root is what turns, whatever is parented to it turns as well. The mesh is
 * made on the first call and shared by later stands.
 */
#include "content/models/DisplayStand.h"

#include <cmath>
#include <memory>

#include "content/models/ModelParts.h"
#include "content/models/ShapeBuilder.h"
#include "content/models/Turntable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cb::models {

namespace {
std::shared_ptr<const MeshData> standMesh() {
    static const std::shared_ptr<const MeshData> mesh = [] {
        MeshData m;
        ShapeBuilder b(m);
        // The platform body stops at 0.18, leaving 0.02 for two thin layers: the ring up to 0.19
        // and the inner disc from there to 0.2, which is displayStandTop.
        const float base = displayStandTop - 0.02f;
        b.prism({0, base * 0.5f, 0}, {0, 1, 0}, 7.6f, base * 0.5f, 24, Rgb{70, 74, 82}, Rgb{150, 154, 162});
        // A lit ring just inside the edge, and spokes so the turning shows.
        b.prism({0, base + 0.005f, 0}, {0, 1, 0}, 7.2f, 0.005f, 24, Rgb{120, 200, 255}, Rgb{120, 200, 255});
        // Radius 6.9 against the ring's 7.2 leaves a band 0.3 wide showing.
        b.prism({0, base + 0.015f, 0}, {0, 1, 0}, 6.9f, 0.005f, 24, Rgb{150, 154, 162}, Rgb{150, 154, 162});
        // Each quad runs right across the centre, so four of them at 45 degree steps show as eight
        // arms.
        for (int i = 0; i < 4; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i));
            const glm::vec3 dir{std::sin(a), 0, std::cos(a)};
            const glm::vec3 side{dir.z, 0, -dir.x};
            const float y = displayStandTop + 0.003f;
            b.quad(dir * 6.8f + side * 0.06f + glm::vec3(0, y, 0), dir * 6.8f - side * 0.06f + glm::vec3(0, y, 0),
                   -dir * 6.8f - side * 0.06f + glm::vec3(0, y, 0), -dir * 6.8f + side * 0.06f + glm::vec3(0, y, 0),
                   Rgb{110, 114, 122}, {0, 1, 0});
        }
        // The ring glows at night: only its vertices are emissive.
        for (Vertex& v : m.vertices)
            if (v.b == 255) v.emissive = 200;
        return std::make_shared<const MeshData>(std::move(m));
    }();
    return mesh;
}
}  // namespace

GameObject& buildDisplayStand(World& world, GameObject* parent) {
    GameObject& stand = world.createObject("Display Stand", parent);
    meshPart(world, stand, "Platform", standMesh(), {});
    stand.addComponent<Turntable>();
    return stand;
}

}  // namespace cb::models
