#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/MeshData.h"
#include "platform/render/MeshHandle.h"
#include "platform/render/RenderFrame.h"

namespace cb {

class GlContext;
class StaticBatch;

struct RendererOptions {
    int shadowMapSize = 1024;
    int snowFlakes = 3000;  // at snow amount 1
    /// Skip opaque faces wound clockwise as seen from the camera (see MeshData). Saves a good
    /// share of the software rasteriser's time; turn off for meshes of unknown winding.
    bool cullBackFaces = true;
};

/// What the last frame cost, for benchmarks and tests.
struct RenderStats {
    int drawCalls = 0;
    std::size_t triangles = 0;        // main view
    std::size_t shadowTriangles = 0;  // shadow map
    int chunksDrawn = 0;
    int chunksCulled = 0;
    int drawsCulled = 0;
};

/// A GL viewport in framebuffer pixels, origin at the bottom left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Draws RenderFrames with OpenGL: flat-shaded vertex-coloured meshes, sky, fog, sun shadows,
/// spot lights, water, particles and snow. Needs the GL context to be current.
class Renderer {
public:
    /// Null with `error` set when the shaders or buffers cannot be made.
    static std::unique_ptr<Renderer> create(const GlContext& context, std::string& error,
                                            const RendererOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Static GPU buffers for a mesh; an empty mesh gives an empty handle.
    MeshHandle upload(const MeshData& mesh);
    void release(MeshHandle mesh);
    bool valid(MeshHandle mesh) const;

    /// Uploads every chunk of a batch; the batch itself may be dropped afterwards.
    BatchHandle upload(const StaticBatch& batch);
    void release(BatchHandle batch);

    /// Draws the frame into the viewport of `framebuffer` (0: the default one).
    void render(const RenderFrame& frame, const Viewport& viewport, unsigned framebuffer = 0);

    /// Culling and sorting only, no GL calls; render() runs it first. Exposed so the CPU
    /// cost of our own code can be measured apart from the driver.
    void prepare(const RenderFrame& frame, float aspect);

    const RenderStats& stats() const;

    /// The sun's shadow map size in texels (64 to 8192), changed between frames.
    void setShadowMapSize(int texels);
    int shadowMapSize() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace cb
