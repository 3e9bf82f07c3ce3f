#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/core/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Screenshot.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/StaticGroup.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace cb {

namespace {

constexpr std::uint64_t kMeshGraceFrames = 300;  // an unused mesh stays uploaded this long
constexpr float kMaxParticleCatchUp = 2.0f;      // seconds simulated at most in one go
// The minimap's city view is drawn afresh every this many frames (about 20 times a second
// at 60): it is a third of the frame's triangles, and a map a frame or two old looks the same.
constexpr std::int64_t kMapRefreshFrames = 3;
// A screen that has not changed is still drawn this often: a window uncovered without a
// compositor gets its picture back soon.
constexpr std::chrono::milliseconds kRedrawAtLeastEvery{1000};

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Our objects look along -z; the frame's camera looks along its local +z.
glm::quat viewRotation(const glm::quat& objectRotation) {
    return objectRotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    return h + v;  // order does not matter
}

std::uint64_t mix(std::uint64_t h, const void* p) {
    return mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

float canvasScale(World& world, glm::ivec2 size) {
    if (auto* ui = world.module<UiSystem>()) return ui->scale();
    const float lw = std::log2(float(std::max(size.x, 1)) / Canvas::kReferenceWidth);
    const float lh = std::log2(float(std::max(size.y, 1)) / Canvas::kReferenceHeight);
    return std::exp2((lw + lh) * 0.5f);
}

}  // namespace

struct RenderSystem::Gather {
    RenderFrame* frame = nullptr;
    Camera* camera = nullptr;
    GameObject* sunObject = nullptr;  // the object named for the sun, active or not
    Light* anyDirectional = nullptr;
    std::vector<Light*> spots;
};

std::unique_ptr<RenderSystem> RenderSystem::create(GlContext& context, std::string& error,
                                                   const RendererOptions& options, const IconSet& icons) {
    return create(context, error, options, UiAssets::load({}, icons));
}

std::unique_ptr<RenderSystem> RenderSystem::create(GlContext& context, std::string& error,
                                                   const RendererOptions& options, UiAssets assets) {
    context.makeCurrent();
    auto renderer = Renderer::create(context, error, options);
    if (!renderer) return nullptr;
    auto ui = UiRenderer::create(context, error, std::move(assets));
    if (!ui) return nullptr;
    return std::unique_ptr<RenderSystem>(
        new RenderSystem(context, std::move(renderer), std::move(ui)));
}

RenderSystem::RenderSystem(GlContext& context, std::unique_ptr<Renderer> renderer,
                           std::unique_ptr<UiRenderer> ui)
    : context_(context), renderer_(std::move(renderer)), ui_(std::move(ui)), painter_(*ui_) {}

RenderSystem::~RenderSystem() {
    context_.makeCurrent();
    releaseAll();
    releaseMapImage();
    sceneImage_.release();
}

void RenderSystem::adoptContext(std::unique_ptr<GlContext> context) {
    if (context.get() == &context_) ownedContext_ = std::move(context);
}

void RenderSystem::releaseAll() {
    for (auto& [key, g] : groups_) renderer_->release(g.batch);
    groups_.clear();
    for (auto& [key, m] : meshes_) renderer_->release(m.handle);
    meshes_.clear();
    particles_.clear();
    mapImage_.drawn = false;
}

void RenderSystem::sceneUnloading(World&) { releaseAll(); }

MeshHandle RenderSystem::meshFor(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.data.lock() != mesh) {
        // Freed and another mesh took its address.
        renderer_->release(it->second.handle);
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end())
        it = meshes_.emplace(mesh.get(), CachedMesh{mesh, renderer_->upload(*mesh), 0}).first;
    it->second.lastUsed = frameNumber_;
    return it->second.handle;
}

void RenderSystem::visit(GameObject& o, Group* group, bool activeBelowGroup, Gather& g) {
    if (auto* sg = o.getComponent<StaticGroup>()) {
        Group& mine = groups_[&o];
        if (mine.object.get() != &o) {  // a new group, or a dead one's address reused
            renderer_->release(mine.batch);
            mine = Group{};
            mine.object = &o;
        }
        mine.cellSize = std::max(sg->cellSize, 1.0f);
        group = &mine;
        activeBelowGroup = true;
    }
    if (!g.sunObject && o.name() == "Directional Light") g.sunObject = &o;
    const bool active = o.activeInHierarchy();
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            if (!mr->mesh || mr->mesh->empty() || !mr->enabled()) continue;
            if (mr->isStatic) {
                if (activeBelowGroup) {
                    group->members.push_back(mr);
                    group->sigNow = mix(group->sigNow, mr);
                    group->sigNow = mix(group->sigNow, mr->mesh.get());
                }
            } else if (active) {
                MeshDraw d;
                d.mesh = meshFor(mr->mesh);
                d.model = o.transform().localToWorld();
                d.layer = o.layer();
                d.tint = {mr->tint.r, mr->tint.g, mr->tint.b, mr->tint.a};
                d.castsShadow = mr->castShadows;
                g.frame->draws.push_back(d);
            }
            continue;
        }
        if (!active || !comp->isActiveAndEnabled()) continue;
        if (auto* cam = dynamic_cast<Camera*>(comp)) {
            if (!g.camera || cam->depth > g.camera->depth) g.camera = cam;
        } else if (auto* light = dynamic_cast<Light*>(comp)) {
            if (light->type == Light::Type::Spot)
                g.spots.push_back(light);
            else if (light->type == Light::Type::Directional && !g.anyDirectional)
                g.anyDirectional = light;
        } else if (auto* pe = dynamic_cast<ParticleEmitter*>(comp)) {
            particles_.emitter(*pe, o.transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& ch = o.child(static_cast<long long>(i));
        visit(ch, group, activeBelowGroup && (ch.activeSelf() || ch.getComponent<StaticGroup>()), g);
    }
}

void RenderSystem::rebuild(Group& g) {
    renderer_->release(g.batch);
    g.batch = {};
    StaticBatch batch(g.cellSize);
    for (MeshRenderer* mr : g.members) {
        const Color& t = mr->tint;
        batch.add(*mr->mesh, mr->gameObject().transform().localToWorld(), mr->gameObject().layer(),
                  mr->castShadows, glm::vec4(t.r, t.g, t.b, t.a));
    }
    if (!batch.chunks().empty()) g.batch = renderer_->upload(batch);
    g.signature = g.sigNow;
    g.count = g.members.size();
    mapImage_.drawn = false;  // the city changed under the map
}

bool RenderSystem::buildFrame(World& world, RenderFrame& frame) {
    ++frameNumber_;
    frame.batches.clear();
    frame.draws.clear();
    frame.spotLights.clear();
    frame.particles.clear();
    for (auto& [key, grp] : groups_) {
        grp.seen = false;
        grp.members.clear();
        grp.sigNow = 0;
    }
    particles_.beginFrame();

    Gather g;
    g.frame = &frame;
    for (Scene* scene : world.loadedScenes()) {
        for (const auto& root : scene->roots()) {
            // Static meshes with no marked group above them belong to their root.
            Group* rootGroup = nullptr;
            if (!root->getComponent<StaticGroup>()) {
                Group& grp = groups_[root.get()];
                if (grp.object.get() != root.get()) {
                    renderer_->release(grp.batch);
                    grp = Group{};
                    grp.object = root.get();
                }
                rootGroup = &grp;
            }
            visit(*root, rootGroup, true, g);
        }
    }

    for (auto it = groups_.begin(); it != groups_.end();) {
        Group& grp = it->second;
        GameObject* o = grp.object.get();
        if (!o || o != it->first) {
            if (grp.batch) mapImage_.drawn = false;
            renderer_->release(grp.batch);
            it = groups_.erase(it);
            continue;
        }
        if (grp.sigNow != grp.signature || grp.members.size() != grp.count) rebuild(grp);
        if (grp.batch && o->activeInHierarchy()) frame.batches.push_back(grp.batch);
        ++it;
    }
    // A group shown or hidden changes the map as much as a rebuilt one.
    std::uint64_t batches = 0;
    for (BatchHandle b : frame.batches) batches = mix(batches, std::uint64_t(b.id));
    if (batches != batchesSignature_) mapImage_.drawn = false;
    batchesSignature_ = batches;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frameNumber_ - it->second.lastUsed > kMeshGraceFrames || it->second.data.expired()) {
            renderer_->release(it->second.handle);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }

    // Particles advance by the game time since they were last simulated.
    const double now = world.time().time;
    float dt = lastSimTime_ < 0 ? 0.0f : float(now - lastSimTime_);
    lastSimTime_ = now;
    dt = std::clamp(dt, 0.0f, kMaxParticleCatchUp);
    if (dt <= 0.0f) particles_.endFrame(0.0f);
    while (dt > 0.0f) {
        float step = std::min(dt, 1.0f / 30.0f);
        particles_.endFrame(step);
        dt -= step;
    }
    particles_.append(frame.particles);

    fillLook(world, frame, g);
    frame.time = float(now);
    if (!g.camera) return false;

    Camera& cam = *g.camera;
    const Transform& t = cam.gameObject().transform();
    frame.camera.position = t.position();
    frame.camera.rotation = viewRotation(t.rotation());
    frame.camera.fovY = cam.fieldOfView;
    frame.camera.nearPlane = cam.nearClip;
    frame.camera.farPlane = cam.farClip * graphics_.drawDistance;
    frame.camera.orthographicHeight = 0.0f;
    frame.camera.layerCullDistances = cam.layerCullDistances;
    for (float& d : frame.camera.layerCullDistances) d *= graphics_.drawDistance;
    frame.camera.smallestDrawn = 0.0f;
    // A puff the camera stands in would veil the whole view in grey: it thins out as the
    // camera comes inside it, as smoke does when one walks into it.
    for (Particle& p : frame.particles) {
        const float r = std::max(p.size * 0.5f, 0.25f);
        p.colour.a *= std::clamp((glm::distance(p.position, frame.camera.position) - r) / r, 0.0f, 1.0f);
    }

    // Headlights nearest the camera win the renderer's few spot slots.
    std::sort(g.spots.begin(), g.spots.end(), [&](Light* a, Light* b) {
        return glm::distance(a->gameObject().transform().position(), frame.camera.position) <
               glm::distance(b->gameObject().transform().position(), frame.camera.position);
    });
    for (Light* l : g.spots) {
        SpotLight s;
        const Transform& lt = l->gameObject().transform();
        s.position = lt.position();
        s.direction = lt.forward();
        s.range = l->range;
        s.angle = l->spotAngle;
        s.colour = rgb(l->color);
        s.intensity = l->intensity;
        frame.spotLights.push_back(s);
    }

    // Shadows cover what the camera looks at: where its view meets the ground, not too far.
    const glm::vec3 fwd = frame.camera.forward();
    const float reach = frame.shadow.radius * 0.6f;
    glm::vec3 focus = frame.camera.position + fwd * reach;
    if (fwd.y < -0.05f) {
        float hit = -frame.camera.position.y / fwd.y;
        if (hit > 0.0f && hit < reach * 2.0f) focus = frame.camera.position + fwd * hit;
    }
    frame.shadow.focus = focus;
    return true;
}

void RenderSystem::fillLook(World& world, RenderFrame& frame, const Gather& g) const {
    const RenderSettings& rs = world.renderSettings();
    frame.ambient = rgb(rs.ambientLight);
    SkyParams sky;
    FogParams fog;
    if (const SkyMaterial* m = rs.skybox.get()) {
        sky.topColour = rgb(m->top);
        sky.horizonColour = rgb(m->horizon);
        sky.groundColour = rgb(m->ground);
        sky.sunDirection = -m->sunDirection;
        sky.sunColour = rgb(m->sunColor);
        sky.sunSize = m->moon ? 1.6f : 2.2f;
        sky.starsAmount = m->stars;
        sky.snowAmount = m->snow;
        sky.nightFactor = m->night;
        fog.colour = rgb(m->fogColor);
        fog.start = m->fogStart;
        fog.end = m->fogEnd;
        fog.enabled = m->fogEnd > m->fogStart;
    }
    DirectionalLight sun;
    sun.direction = -sky.sunDirection;
    const Light* light = nullptr;
    bool sunOff = false;
    if (g.sunObject) {
        light = g.sunObject->getComponent<Light>();
        sunOff = !light || !light->isActiveAndEnabled();
    } else {
        light = g.anyDirectional;
    }
    if (sunOff) {
        sun.intensity = 0.0f;
    } else if (light) {
        sun.direction = light->gameObject().transform().forward();
        sun.colour = rgb(light->color);
        sun.intensity = light->intensity;
        sky.sunDirection = -sun.direction;  // the disc sits where the shadows come from
    }
    if (const SkyMaterial* m = rs.skybox.get()) {
        // The mode's sky colours its light: warm low sun in autumn, a pale moon at night.
        sun.colour *= rgb(m->sunColor);
        sun.intensity *= 1.0f - 0.5f * std::clamp(m->night, 0.0f, 1.0f);
        // Light from the sky itself never quite goes: a black ambient still sees the sky.
        frame.ambient = glm::max(frame.ambient, (sky.topColour + sky.horizonColour) * 0.25f);
    }
    frame.sun = sun;
    frame.sky = sky;
    // A shorter view fades into the fog before it ends, as the full one does.
    fog.start *= graphics_.drawDistance;
    fog.end *= graphics_.drawDistance;
    frame.fog = fog;
    frame.shadow.enabled = graphics_.shadowMapSize > 0;
    frame.drawSky = true;
}

RenderFrame RenderSystem::minimapFrame(const Minimap& m, GameObject& target, int heightPx) const {
    RenderFrame map = frame_;
    const glm::vec3 centre = target.transform().position();
    glm::vec3 heading = target.transform().forward();
    heading.y = 0.0f;
    heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0, 0, -1);
    const float height = 400.0f;
    map.camera = CameraView::lookAt(centre + glm::vec3(0.0f, height, 0.0f), centre, heading);
    map.camera.orthographicHeight = std::max(m.radius, 1.0f) * 2.0f;
    map.camera.nearPlane = 1.0f;
    map.camera.farPlane = height + 200.0f;
    map.camera.layerCullDistances = {};
    map.drawSky = false;
    map.fog.enabled = false;
    map.fog.colour = {0.28f, 0.33f, 0.3f};
    map.shadow.enabled = false;
    map.particles.clear();
    map.sky.snowAmount = 0.0f;
    map.spotLights.clear();
    // A map reads best evenly lit from above.
    map.sun.direction = {0.0f, -1.0f, 0.0f};
    map.sun.intensity = std::max(map.sun.intensity, 0.6f);
    // Walkers' limbs and wheels are under a pixel on the map.
    map.camera.smallestDrawn = map.camera.orthographicHeight / float(std::max(heightPx, 1));
    return map;
}

bool RenderSystem::prepareMapImage(glm::ivec2 size) {
    MapImage& img = mapImage_;
    if (img.target.framebuffer && img.target.size == size) return true;
    img.drawn = false;
    if (img.target.prepare(size)) return true;
    // Too big for the driver, say: the map is then drawn straight into its rectangle.
    releaseMapImage();
    mapImage_.target.failedSize = size;
    return false;
}

void RenderSystem::releaseMapImage() {
    mapImage_.target.release();
    mapImage_ = MapImage{};
}

bool RenderSystem::mapImageCurrent(const Minimap& m, glm::ivec2 size) const {
    const MapImage& img = mapImage_;
    if (!img.drawn || !img.target.framebuffer || img.target.size != size || img.minimap.get() != &m ||
        img.radius != m.radius)
        return false;
    if (img.drawnIn == drawCount_) return true;
    // A second draw of the same frame (a screenshot) or a gap in the frames (a picture taken
    // now and then) draws the map afresh too.
    const std::int64_t age = worldFrame_ - img.frame;
    return age > 0 && age < kMapRefreshFrames;
}

bool RenderSystem::refreshMapImage(const Minimap& m, GameObject& target, glm::ivec2 size) {
    if (!prepareMapImage(size)) return false;
    MapImage& img = mapImage_;
    const RenderFrame map = minimapFrame(m, target, size.y);
    renderer_->render(map, Viewport{0, 0, size.x, size.y}, img.target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    img.drawn = true;
    img.minimap = const_cast<Minimap*>(&m);
    img.radius = m.radius;
    img.frame = worldFrame_;
    img.drawnIn = drawCount_;
    img.viewProj = map.camera.projection(float(size.x) / float(size.y)) * map.camera.viewMatrix();
    return true;
}

std::optional<glm::mat4> RenderSystem::drawMinimap(const Minimap& m, const UiRect& r) {
    GameObject* target = m.target.get();
    if (!target) return std::nullopt;
    Viewport vp{int(std::lround(r.x)), int(std::lround(float(size_.y) - r.y - r.h)),
                int(std::lround(r.w)), int(std::lround(r.h))};
    if (vp.width <= 0 || vp.height <= 0) return std::nullopt;
    const glm::ivec2 size{vp.width, vp.height};
    MapImage& img = mapImage_;
    if (!mapImageCurrent(m, size) && !refreshMapImage(m, *target, size)) {
        // No offscreen image to be had: the map goes straight into its rectangle.
        const RenderFrame map = minimapFrame(m, *target, vp.height);
        renderer_->render(map, vp);
        return map.camera.projection(float(vp.width) / float(vp.height)) * map.camera.viewMatrix();
    }
    img.shownIn = drawCount_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, img.target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);  // it would clip the copy
    glBlitFramebuffer(0, 0, size.x, size.y, vp.x, vp.y, vp.x + size.x, vp.y + size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img.viewProj;
}

void RenderSystem::draw(World& world, glm::ivec2 sizePx) {
    context_.makeCurrent();
    size_ = {std::max(sizePx.x, 1), std::max(sizePx.y, 1)};
    worldFrame_ = world.time().frameCount;
    ++drawCount_;
    const bool haveCamera = buildFrame(world, frame_);
    // A map due for a refresh is drawn before the view, as the last frame showed it: the
    // rasteriser then finishes it while the view is sent, and copying it later waits for
    // nothing. A map that turns out to be laid out otherwise is drawn again where it is.
    if (Minimap* m = mapImage_.minimap.get();
        m && mapImage_.shownIn + 1 == drawCount_ && !mapImageCurrent(*m, mapImage_.target.size)) {
        if (GameObject* target = m->target.get()) refreshMapImage(*m, *target, mapImage_.target.size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    presented_ = true;
    if (skipUnchanged_ && drawInterfaceAlone(world, haveCamera)) return;
    lastDigest_.reset();
    if (haveCamera) {
        const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(size_) * graphics_.resolutionScale), glm::ivec2(16));
        sceneSize_ = size_;
        if (scaled.x < size_.x && sceneImage_.prepare(scaled)) {
            // Fewer pixels for the software rasteriser; the interface keeps the full ones.
            sceneSize_ = scaled;
            renderer_->render(frame_, Viewport{0, 0, scaled.x, scaled.y}, sceneImage_.framebuffer);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneImage_.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            renderer_->render(frame_, Viewport{0, 0, size_.x, size_.y});
        }
        stats_ = renderer_->stats();
    } else {
        glViewport(0, 0, size_.x, size_.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.07f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats_ = {};
    }
    InterfacePainter::MinimapView view = [this](const Minimap& m, const UiRect& r) {
        return drawMinimap(m, r);
    };
    painter_.paint(world, size_, canvasScale(world, size_), world.time().unscaledTime, view);
}

bool RenderSystem::drawInterfaceAlone(World& world, bool haveCamera) {
    // Queued without GL first. A minimap draws while it is queued, so a screen with one is
    // always drawn in full; so is a 3D view that the interface does not hide.
    bool minimap = false;
    InterfacePainter::MinimapView probe = [&minimap](const Minimap&, const UiRect&) {
        minimap = true;
        return std::optional<glm::mat4>{};
    };
    painter_.queue(world, size_, canvasScale(world, size_), world.time().unscaledTime, probe);
    if (minimap || (haveCamera && !ui_->coversScreen())) return false;
    // Only a frame that would look otherwise than the last one drawn is drawn.
    const std::uint64_t digest = ui_->digest();
    const auto now = std::chrono::steady_clock::now();
    if (lastDigest_ && digest == *lastDigest_ && now - lastPresent_ < kRedrawAtLeastEvery) {
        presented_ = false;
        return true;
    }
    lastDigest_ = digest;
    lastPresent_ = now;
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.07f, 0.08f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_ = {};
    ui_->end();
    return true;
}

void RenderSystem::setSkipUnchanged(bool on) {
    skipUnchanged_ = on;
    lastDigest_.reset();
}

void RenderSystem::render(World& world) { draw(world, context_.drawableSize()); }

void RenderSystem::setGraphics(const Graphics& g) {
    if (g == graphics_) return;
    graphics_ = g;
    graphics_.resolutionScale = std::clamp(g.resolutionScale, 0.25f, 1.0f);
    graphics_.drawDistance = std::clamp(g.drawDistance, 0.2f, 1.0f);
    if (g.shadowMapSize > 0) {
        context_.makeCurrent();
        renderer_->setShadowMapSize(g.shadowMapSize);
    }
    if (graphics_.resolutionScale >= 1.0f) {
        context_.makeCurrent();
        sceneImage_.release();
    }
}

bool RenderSystem::writePng(const std::string& path) const {
    return Screenshot::writePng(path, size_.x, size_.y);
}

}  // namespace cb
