#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Module.h"
#include "platform/core/Object.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/MeshHandle.h"
#include "platform/render/ParticleSimulator.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"

namespace cb {

class GameObject;
class GlContext;
class Minimap;
class MeshRenderer;
struct MeshData;
class UiRenderer;
struct UiAssets;

/// Draws the loaded scenes each frame: the active camera's view of the static batches and
/// the moving meshes, the sun, headlights, sky and fog from the scene's look, exhaust puffs,
/// then every canvas with its minimaps. Only added when there is a GL context.
class RenderSystem : public Module {
public:
    /// Null with `error` set when the renderer cannot be made on this context.
    /// `icons` are the ones the interface's sprites and markers can show.
    static std::unique_ptr<RenderSystem> create(GlContext& context, std::string& error,
                                                const RendererOptions& options = {}, const IconSet& icons = {});
    static std::unique_ptr<RenderSystem> create(GlContext& context, std::string& error,
                                                const RendererOptions& options, UiAssets assets);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void render(World& world) override;
    void sceneUnloading(World& world) override;

    /// Fills `frame` from the loaded scenes, uploading new meshes and batches as needed.
    /// False when no camera is active (the frame then holds no view worth drawing).
    bool buildFrame(World& world, RenderFrame& frame);
    /// Draws the world and its interface into the default framebuffer of `sizePx`.
    void draw(World& world, glm::ivec2 sizePx);
    /// For a window: draw() leaves out a 3D view that the interface hides behind an opaque
    /// backdrop, and then leaves out a whole frame that would look exactly as the last one
    /// drawn (a menu left alone); presented() then says so, and the window keeps the picture
    /// it shows. Off by default: pictures and tests draw every frame in full.
    void setSkipUnchanged(bool on);
    /// False when the last draw() left the frame out.
    bool presented() const { return presented_; }
    /// A PNG of what the default framebuffer holds now (before the swap).
    bool writePng(const std::string& path) const;

    /// What the player's graphics settings ask of the drawing.
    struct Graphics {
        float resolutionScale = 1;  // of the window's pixels, for the 3D view only
        int shadowMapSize = 1024;   // 0: no sun shadows
        float drawDistance = 1;     // of the cameras' far planes, cull distances and fog
        bool operator==(const Graphics&) const = default;
    };
    void setGraphics(const Graphics& g);
    const Graphics& graphics() const { return graphics_; }
    /// The pixels the 3D view was last drawn with (the window's, or fewer by the scale).
    glm::ivec2 sceneSize() const { return sceneSize_; }

    Renderer& renderer() { return *renderer_; }
    UiRenderer& interface() { return *ui_; }
    GlContext& context() { return context_; }
    /// What the main view cost in the last draw.
    const RenderStats& stats() const { return stats_; }
    std::size_t staticGroupCount() const { return groups_.size(); }
    std::size_t cachedMeshCount() const { return meshes_.size(); }
    std::size_t puffCount() const { return particles_.puffCount(); }
    /// Releases every batch and mesh uploaded for the scenes.
    void releaseAll();
    /// Takes over the context this system draws with, so that it lives as long as the
    /// module (which the world owns). Any other context is simply closed.
    void adoptContext(std::unique_ptr<GlContext> context);

private:
    struct Group {
        Ref<GameObject> object;
        BatchHandle batch;
        std::uint64_t signature = 0;
        std::size_t count = 0;
        std::vector<MeshRenderer*> members;  // this frame's
        std::uint64_t sigNow = 0;
        bool seen = false;
        float cellSize = 100;
    };
    struct CachedMesh {
        std::weak_ptr<const MeshData> data;
        MeshHandle handle;
        std::uint64_t lastUsed = 0;
    };
    struct Gather;
    // The minimap's 3D view, drawn offscreen every few frames and copied into its rectangle
    // every frame; the markers use the matrix it was drawn with.
    struct MapImage {
        OffscreenTarget target;
        bool drawn = false;
        Ref<Minimap> minimap;
        float radius = 0;
        std::int64_t frame = 0;       // the world's frame it shows
        std::uint64_t drawnIn = 0;    // the draw() that made it
        std::uint64_t shownIn = 0;    // the last draw() that copied it to the screen
        glm::mat4 viewProj{1.0f};
    };

    RenderSystem(GlContext& context, std::unique_ptr<Renderer> renderer, std::unique_ptr<UiRenderer> ui);
    void visit(GameObject& o, Group* group, bool activeBelowGroup, Gather& g);
    MeshHandle meshFor(const std::shared_ptr<const MeshData>& mesh);
    void rebuild(Group& g);
    void fillLook(World& world, RenderFrame& frame, const Gather& g) const;
    std::optional<glm::mat4> drawMinimap(const Minimap& m, const UiRect& r);
    RenderFrame minimapFrame(const Minimap& m, GameObject& target, int heightPx) const;
    bool prepareMapImage(glm::ivec2 size);
    bool mapImageCurrent(const Minimap& m, glm::ivec2 size) const;
    bool refreshMapImage(const Minimap& m, GameObject& target, glm::ivec2 size);
    void releaseMapImage();
    bool drawInterfaceAlone(World& world, bool haveCamera);

    GlContext& context_;
    std::unique_ptr<GlContext> ownedContext_;  // destroyed after the GL objects below
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    InterfacePainter painter_;
    ParticleSimulator particles_;
    std::unordered_map<const GameObject*, Group> groups_;
    std::unordered_map<const MeshData*, CachedMesh> meshes_;
    RenderFrame frame_;
    RenderStats stats_;
    glm::ivec2 size_{0};
    std::uint64_t frameNumber_ = 0;
    MapImage mapImage_;
    // The 3D view at a share of the window's pixels, stretched onto it before the interface.
    OffscreenTarget sceneImage_;
    glm::ivec2 sceneSize_{0};
    Graphics graphics_;
    std::uint64_t batchesSignature_ = 0;  // of the batches drawn: a change redraws the map
    std::int64_t worldFrame_ = 0;         // the world's frame being drawn
    std::uint64_t drawCount_ = 0;
    double lastSimTime_ = -1;
    bool skipUnchanged_ = false;
    bool presented_ = true;
    std::optional<std::uint64_t> lastDigest_;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace cb
