#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace cb {

/// One vertex of a flat-shaded, vertex-coloured mesh. `emissive` is how strongly the vertex
/// glows when the scene is dark (lit windows, lamps, lights): 0 never, 255 fully.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    std::uint8_t emissive = 0;
    std::uint8_t pad[3] = {0, 0, 0};
};
static_assert(sizeof(Vertex) == 32);

/// How a mesh is drawn; each kind is a separate draw so shaders stay simple.
enum class MeshMaterial : std::uint8_t { Opaque, Water, Glass };

/// Geometry built in code, in the mesh's own space, triangles by index, wound
/// counter-clockwise as seen from outside: the renderer skips the back faces of opaque meshes.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    MeshMaterial material = MeshMaterial::Opaque;

    bool empty() const { return indices.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace cb
