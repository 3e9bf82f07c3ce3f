#pragma once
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
#include "platform/render/Renderer.h"

namespace cb {

class GameObject;
class GlContext;
class Minimap;
class MeshRenderer;
struct MeshData;
class UiRenderer;

/// Draws the loaded scenes each frame: the active camera's view of the static batches and
/// the moving meshes, the sun, headlights, sky and fog from the scene's look, exhaust puffs,
/// then every canvas with its minimaps. Only added when there is a GL context.
class RenderSystem : public Module {
public:
    /// Null with `error` set when the renderer cannot be made on this context.
    static std::unique_ptr<RenderSystem> create(GlContext& context, std::string& error,
                                                const RendererOptions& options = {});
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
    /// A PNG of what the default framebuffer holds now (before the swap).
    bool writePng(const std::string& path) const;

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

    RenderSystem(GlContext& context, std::unique_ptr<Renderer> renderer, std::unique_ptr<UiRenderer> ui);
    void visit(GameObject& o, Group* group, bool activeBelowGroup, Gather& g);
    MeshHandle meshFor(const std::shared_ptr<const MeshData>& mesh);
    void rebuild(Group& g);
    void fillLook(World& world, RenderFrame& frame, const Gather& g) const;
    std::optional<glm::mat4> drawMinimap(const Minimap& m, const UiRect& r);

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
    double lastSimTime_ = -1;
};

}  // namespace cb
