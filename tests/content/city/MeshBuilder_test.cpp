#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "content/city/MeshBuilder.h"

using namespace cb;
using namespace cb::city;

// Colliders and poses carry a yaw that the engine turns into a rotation about +y; the
// meshes must agree with that rotation or boxes and their colliders drift apart.
TEST(MeshBuilder, YawMatchesARotationAboutUp) {
    for (float yaw : {0.0f, 30.0f, 90.0f, -135.0f}) {
        const glm::mat4 r = glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0));
        for (glm::vec3 p : {glm::vec3(0, 0, 1), glm::vec3(2, 1, -3)}) {
            const glm::vec3 expected = glm::vec3(r * glm::vec4(p, 1.0f));
            const glm::vec3 got = rotateYaw(p, yaw);
            EXPECT_NEAR(glm::length(got - expected), 0.0f, 1e-5f) << yaw;
        }
    }
}

TEST(MeshBuilder, BoxFacesPointOutwardWithTheirOwnVertices) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const glm::vec3 centre(5, 2, -1), half(3, 2, 1);
    b.box(centre, half, 30.0f, {200, 100, 50}, 7, true);
    ASSERT_EQ(mesh.triangleCount(), 12u);
    EXPECT_EQ(mesh.vertices.size(), 24u);  // no vertex shared between faces
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& v1 = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& v2 = mesh.vertices[mesh.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(v1.position - a.position, v2.position - a.position), a.normal), 0.0f);
        EXPECT_GT(glm::dot(a.normal, a.position - centre), 0.0f);
        EXPECT_EQ(a.emissive, 7);
    }
    for (const Vertex& v : mesh.vertices) {
        const glm::vec3 local = rotateYaw(v.position - centre, -30.0f);
        EXPECT_NEAR(std::abs(local.x), half.x, 1e-4f);
        EXPECT_NEAR(std::abs(local.y), half.y, 1e-4f);
        EXPECT_NEAR(std::abs(local.z), half.z, 1e-4f);
    }
}
