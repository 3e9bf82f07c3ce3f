/*
 * Draws a RenderFrame with OpenGL from meshes and batches uploaded beforehand, which callers name
 * by handles. render() first has cull() sort the frame into opaque, transparent and shadow-casting
 * lists, then draws the shadow map, the opaque items, the sky, the transparent items, the
 * particles and the snow, in that order. The matrices, shadow state and counters that cull()
 * leaves in Impl are what the later passes read, and its lists point into the frame, so the frame
 * must stay unchanged until the passes are done. Creating, drawing, uploading and releasing all
 * make GL calls and need the context current.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <random>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Aabb.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlContext.h"
#include "platform/render/SceneShaders.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/StaticBatch.h"

namespace cb {

namespace {

// Also the length of the light arrays in setLitUniforms(). Lights beyond the fourth are dropped in
// the order the frame lists them.
constexpr int kMaxSpots = 4;
// The software rasteriser starts on what it has been sent only when it is flushed: handing
// it the view in parts of about this many triangles lets its threads draw one part while
// this thread is still sending the next.
constexpr std::size_t kFlushTriangles = 10000;
constexpr int kSpotBuilds[3] = {0, 2, kMaxSpots};

// Index into kSpotBuilds of the smallest build with room for the lights: one light gives index 1
// (two slots), three give index 2 (four slots). Six also give index 2, and the last two are left
// out.
int spotBuild(std::size_t lights) { return lights == 0 ? 0 : lights <= 2 ? 1 : 2; }

// A channel of 0.5 becomes 0.25 for the lighting sums, and the square root brings it back to 0.5.
// Colours handed over without this, as in drawSky() and the clear, are taken as they stand.
glm::vec3 linear(const glm::vec3& c) { return c * c; }  // matches the sqrt on output

// One slot of Impl::meshes. A released slot keeps its place and its generation so that it can be
// filled again.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    MeshMaterial material = MeshMaterial::Opaque;
    Aabb bounds;  // in mesh space
    // Goes up with each upload into the slot, so a handle from before a release stops matching
    // once another mesh has moved in.
    std::uint32_t generation = 0;
    bool alive = false;
};

// A piece of a static batch. It is drawn with the identity matrix, so its vertices and bounds are
// already in world space.
struct BatchChunk {
    MeshHandle mesh;
    Aabb bounds;
    int layer = 0;
    bool castsShadow = true;
};

// One entry of the lists cull() makes. The model pointer refers to a MeshDraw inside the frame, so
// changing or destroying frame.draws leaves it dangling.
struct DrawItem {
    std::uint32_t slot = 0;
    const glm::mat4* model = nullptr;  // null: identity (batched chunks)
    glm::vec4 tint{1.0f};
    // From the camera to the centre of the world bounds, used as the sort key. Casters keep 0, as
    // their list is not sorted.
    float distance = 0.0f;
    bool chunk = false;
};

// Uniform locations shared by the lit programs.
struct LitUniforms {
    GLint model, normalMatrix, viewProj, lightViewProj, tint;
    GLint sunDir, sunColour, ambient, cameraPos, fogColour, fogParams, night;
    GLint shadowMap, shadowParams, spotPos, spotDir, spotColour;
    // These exist in some of the lit programs only. A negative value means the program lacks the
    // uniform, and setLitUniforms() and drawItems() test for it to skip work or choose a path.
    GLint time = -1, waves = -1, skyTop = -1, skyHorizon = -1, pixelRay = -1;

    // Locations belong to one linked program, so this has to run again after that program is
    // rebuilt, as buildLit() does.
    void find(const ShaderProgram& p) {
        model = p.uniform("uModel");
        normalMatrix = p.uniform("uNormalMatrix");
        viewProj = p.uniform("uViewProj");
        lightViewProj = p.uniform("uLightViewProj");
        tint = p.uniform("uTint");
        sunDir = p.uniform("uSunDir");
        sunColour = p.uniform("uSunColour");
        ambient = p.uniform("uAmbient");
        cameraPos = p.uniform("uCameraPos");
        fogColour = p.uniform("uFogColour");
        fogParams = p.uniform("uFogParams");
        night = p.uniform("uNight");
        shadowMap = p.uniform("uShadowMap");
        shadowParams = p.uniform("uShadowParams");
        spotPos = p.uniform("uSpotPos");
        spotDir = p.uniform("uSpotDir");
        spotColour = p.uniform("uSpotColour");
        time = p.uniform("uTime");
        waves = p.uniform("uWaves");
        skyTop = p.uniform("uSkyTop");
        skyHorizon = p.uniform("uSkyHorizon");
        pixelRay = p.uniform("uPixelRay");
    }
};

struct ParticleVertex {
    glm::vec3 centre;
    // x and y are -1 or 1 and pick the corner of the quad; z carries the particle's size.
    glm::vec3 corner;
    glm::vec4 colour;
};

// The four corners of a flake share one seed, which is what keeps them together as a single quad.
struct SnowVertex {
    glm::vec4 seed;
    glm::vec2 corner;
};

}  // namespace

// Everything the renderer owns on the GL side, plus the lists and matrices of the frame being
// drawn. The passes talk to each other through these fields rather than through arguments.
struct Renderer::Impl {
    RendererOptions options;
    ShaderDialect dialect = ShaderDialect::Desktop330;

    // Lit programs come in builds for 0, 2 and 4 spot lights (see kSpotBuilds).
    ShaderProgram scene[3], water[3], shadow, sky, particle, snow;
    LitUniforms sceneU[3], waterU[3];
    GLint shadowModel = -1, shadowLvp = -1;

    std::vector<GpuMesh> meshes{1};  // slot 0 is never used
    // Slots of released meshes, reused last in, first out before the vector grows.
    std::vector<std::uint32_t> freeSlots;
    // A BatchHandle's id is an index here, and entry 0 is a placeholder as in meshes.
    std::vector<std::vector<BatchChunk>> batches{1};
    std::vector<std::uint32_t> freeBatches;

    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    // Counted in quads, and for the index buffer only; the vertices are sent again for each draw.
    std::size_t particleCapacity = 0;
    GLuint snowVao = 0, snowVbo = 0, snowIbo = 0;

    // Filled by prepare().
    std::vector<DrawItem> opaque, transparent, casters;
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f}, lightViewProj{1.0f};
    bool shadowOn = false;
    float shadowDepthRange = 1.0f;
    RenderStats stats;
    // Carries over from one drawItems() call to the next, so several small lists together can
    // reach kFlushTriangles.
    std::size_t unflushedTriangles = 0;
    bool warmed[2] = {false, false};  // scene, water: every spot build drawn once
    std::vector<ParticleVertex> particleVerts;
    std::vector<std::pair<float, std::size_t>> particleOrder;

    // Runs with the GL context still current. GL ignores the name 0 in the vertex array and buffer
    // deletes, so a set-up that failed halfway is cleaned up here too.
    ~Impl() {
        for (GpuMesh& m : meshes) destroy(m);
        GLuint vaos[] = {emptyVao, particleVao, snowVao};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[] = {particleVbo, particleIbo, snowVbo, snowIbo};
        glDeleteBuffers(4, bufs);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
    }

    // Frees the GL objects but does not list the slot as free; Renderer::release() does that.
    // Clearing `alive` makes a second call do nothing.
    static void destroy(GpuMesh& m) {
        if (!m.alive) return;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m.alive = false;
        m.vao = m.vbo = m.ibo = 0;
    }

    // Turns a handle into its mesh, or null when it is empty, out of range, released or from an
    // earlier use of the slot. The pointer lasts until the next upload, which may move the vector.
    const GpuMesh* find(MeshHandle h) const {
        if (!h || h.slot >= meshes.size()) return nullptr;
        const GpuMesh& m = meshes[h.slot];
        return m.alive && m.generation == h.generation ? &m : nullptr;
    }

    bool init(std::string& error);
    bool buildLit(int spots, std::string& error);
    int litBuild(std::size_t lights);
    void buildSnow();
    void cull(const RenderFrame& frame, float aspect);
    void setLitUniforms(const LitUniforms& u, const RenderFrame& frame, const Viewport& viewport);
    void drawItems(const std::vector<DrawItem>& items, const LitUniforms& u);
    void warmLit(bool transparentPass, int drawn, const std::vector<DrawItem>& items, const RenderFrame& frame,
                 const Viewport& viewport);
    void drawShadowMap();
    void drawSky(const RenderFrame& frame);
    void drawParticles(const RenderFrame& frame);
    void drawSnow(const RenderFrame& frame);
};

// Builds the programs and the fixed GL objects, stopping at the first failure with `error` set.
// What was made by then stays in Impl for its destructor to free.
bool Renderer::Impl::init(std::string& error) {
    const std::vector<std::pair<GLuint, const char*>> meshAttribs = {
        {0, "aPosition"}, {1, "aNormal"}, {2, "aColour"}, {3, "aEmissive"}};
    struct Build {
        ShaderProgram& program;
        const char* vs;
        const char* fs;
        std::vector<std::pair<GLuint, const char*>> attribs;
        const char* name;
        const char* defines;
    };
    // The attribute numbers here must agree with the glVertexAttribPointer calls that set up the
    // vertex arrays drawn with each program.
    Build builds[] = {
        {shadow, shaders::shadowVertex, shaders::shadowFragment, {{0, "aPosition"}}, "shadow", ""},
        {sky, shaders::skyVertex, shaders::skyFragment, {}, "sky", ""},
        {particle, shaders::particleVertex, shaders::particleFragment,
         {{0, "aCentre"}, {1, "aCorner"}, {2, "aColour"}}, "particle", ""},
        {snow, shaders::snowVertex, shaders::snowFragment, {{0, "aSeed"}, {1, "aCorner"}}, "snow",
         ""},
    };
    for (Build& b : builds) {
        std::string e;
        if (!b.program.build(b.vs, b.fs, dialect, b.attribs, e, b.defines)) {
            error = std::string(b.name) + " " + e;
            return false;
        }
    }
    // The spot-light builds share their source with these and are made when first needed.
    if (!buildLit(0, error)) return false;
    shadowModel = shadow.uniform("uModel");
    shadowLvp = shadow.uniform("uLightViewProj");

    // The sky triangle has no vertex data, but a core profile refuses to draw without some vertex
    // array bound.
    glGenVertexArrays(1, &emptyVao);

    // Depth-only shadow map compared in hardware: the linear filter gives 2x2 PCF per tap.
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // 16 bits span the sun's depth range to a few millimetres and halve what the
    // rasteriser writes and reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, options.shadowMapSize,
                 options.shadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares instead of returning the depth: with LEQUAL the result is 1 where the
    // reference is no farther from the sun than the stored caster. The shader has to read it
    // through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so both colour drawing and reading are switched off for this
    // framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is looked at, so that the failing path does not leave the shadow
    // framebuffer bound either.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "shadow framebuffer incomplete";
        return false;
    }

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glGenBuffers(1, &particleIbo);
    // The vertex array remembers both the attribute layout and the index buffer, so
    // drawParticles() gets them back by binding it. The buffers have no storage until the first
    // particles are drawn.
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, centre)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, colour)));
    glBindVertexArray(0);

    buildSnow();
    // GL keeps an error until it is asked for, so this catches one from any of the calls above,
    // and also one left over from before init().
    GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "GL error during set-up: " + std::to_string(glError);
        return false;
    }
    return true;
}

// Compiles the opaque and the water program of one build with CB_SPOTS set to its slot count:
// index 1 gives "#define CB_SPOTS 2". The uniform locations are looked up only after both have
// succeeded.
bool Renderer::Impl::buildLit(int i, std::string& error) {
    const std::vector<std::pair<GLuint, const char*>> meshAttribs = {
        {0, "aPosition"}, {1, "aNormal"}, {2, "aColour"}, {3, "aEmissive"}};
    std::string defines = "#define CB_SPOTS " + std::to_string(kSpotBuilds[i]) + "\n";
    std::string e;
    if (!scene[i].build(shaders::sceneVertex, shaders::sceneFragment, dialect, meshAttribs, e,
                        defines) ||
        !water[i].build(shaders::waterVertex, shaders::waterFragment, dialect, meshAttribs, e,
                        defines)) {
        error = "lit shaders: " + e;
        return false;
    }
    sceneU[i].find(scene[i]);
    waterU[i].find(water[i]);
    return true;
}

// The build to draw this many lights with, made here if it is needed for the first time. A failed
// build leaves the result at 0, whose programs init() has already made.
int Renderer::Impl::litBuild(std::size_t lights) {
    int i = spotBuild(lights);
    if (i > 0 && !scene[i].id()) {
        std::string error;
        if (!buildLit(i, error)) {
            std::fprintf(stderr, "renderer: %s\n", error.c_str());
            return 0;  // draw without the spot lights rather than not at all
        }
    }
    return scene[i].id() ? i : 0;
}

// Makes the quads for the largest snowfall once; drawSnow() then draws as many from the front of
// the buffer as the weather asks for. A negative flake count is taken as none.
void Renderer::Impl::buildSnow() {
    int n = std::max(options.snowFlakes, 0);
    std::vector<SnowVertex> verts;
    std::vector<std::uint32_t> idx;
    verts.reserve(std::size_t(n) * 4);
    idx.reserve(std::size_t(n) * 6);
    // The fixed seed gives the same flakes in each run.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < n; ++i) {
        glm::vec4 seed{u(rng), u(rng), u(rng), u(rng)};
        auto base = static_cast<std::uint32_t>(verts.size());
        for (const auto& c : corners) verts.push_back({seed, c});
        // Two triangles over four corners. The second flake starts at vertex 4 and gets the
        // indices 4, 5, 6, 4, 6, 7.
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
    }
    glGenVertexArrays(1, &snowVao);
    glGenBuffers(1, &snowVbo);
    glGenBuffers(1, &snowIbo);
    glBindVertexArray(snowVao);
    glBindBuffer(GL_ARRAY_BUFFER, snowVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(SnowVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, snowIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(SnowVertex),
                          reinterpret_cast<void*>(offsetof(SnowVertex, seed)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SnowVertex),
                          reinterpret_cast<void*>(offsetof(SnowVertex, corner)));
    glBindVertexArray(0);
}

// Works out the view and sun matrices, then sorts what the frame holds into the draw lists and
// counts it. It makes no GL calls. Handles that no longer name a live mesh are passed over
// silently.
void Renderer::Impl::cull(const RenderFrame& frame, float aspect) {
    opaque.clear();
    transparent.clear();
    casters.clear();
    stats = {};

    const CameraView& cam = frame.camera;
    view = cam.viewMatrix();
    proj = cam.projection(aspect > 0.0f ? aspect : 1.0f);
    viewProj = proj * view;
    Frustum frustum(viewProj);

    // A sun without light or direction casts no shadow. The test also keeps a zero vector away
    // from the normalize below, which would give NaNs.
    shadowOn = frame.shadow.enabled && frame.shadow.strength > 0.0f &&
               frame.sun.intensity > 0.0f && glm::length(frame.sun.direction) > 0.0f;
    if (shadowOn) {
        glm::vec3 dir = glm::normalize(frame.sun.direction);
        float r = std::max(frame.shadow.radius, 1.0f);
        // The sun's box reaches 2.5 radii before and behind the focus, so casters well outside the
        // shadowed square still count. A radius of 40 gives a depth of 100 and a range of 200.
        float depth = r * 2.5f;
        shadowDepthRange = 2.0f * depth;
        // lookAt breaks down when the up vector is parallel to the view direction, so a sun nearly
        // overhead uses z instead of y.
        glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
        // Snap the focus to whole texels so shadow edges do not crawl as the camera moves.
        glm::vec3 f = glm::vec3(lightView * glm::vec4(frame.shadow.focus, 1.0f));
        float texel = 2.0f * r / float(options.shadowMapSize);
        // With a radius of 40 and 1024 texels, one texel is 80 / 1024 = 0.078125 units. A focus at
        // x = 1.0 lies 12.8 texels along and is moved to texel 12, at 0.9375.
        f.x = std::floor(f.x / texel) * texel;
        f.y = std::floor(f.y / texel) * texel;
        // Light space looks down negative z, so the focus lies at the distance -f.z, and near and
        // far are measured from there. The near plane may be negative, which an orthographic
        // projection allows.
        glm::mat4 lightProj = glm::ortho(f.x - r, f.x + r, f.y - r, f.y + r, -f.z - depth,
                                         -f.z + depth);
        lightViewProj = lightProj * lightView;
    } else {
        lightViewProj = glm::mat4(1.0f);
    }
    Frustum lightFrustum(lightViewProj);

    // Past the end of the fog everything is the fog colour, the same as the sky behind it.
    float farthest = cam.farPlane;
    // Without the sky drawn behind, cutting at the fog's end could show, so the far plane alone
    // counts then.
    if (frame.fog.enabled && frame.fog.end > frame.fog.start && frame.drawSky)
        farthest = std::min(farthest, frame.fog.end);
    // A layer's own distance can shorten the view but not lengthen it: with the fog ending at 300,
    // a layer set to 100 stops at 100 and one set to 500 at 300. Zero, or a layer outside 0 to 31,
    // means no limit of its own.
    auto cullDistance = [&](int layer) {
        float d = (layer >= 0 && layer < 32) ? cam.layerCullDistances[std::size_t(layer)] : 0.0f;
        return d > 0.0f ? std::min(d, farthest) : farthest;
    };

    auto consider = [&](std::uint32_t slot, const glm::mat4* model, const Aabb& worldBounds,
                        int layer, bool castsShadow, const glm::vec4& tint, bool chunk) {
        const GpuMesh& m = meshes[slot];
        bool isOpaque = m.material == MeshMaterial::Opaque;
        // Tested before the camera's view, because something behind or beside the camera can still
        // throw its shadow into the picture. Materials other than Opaque cast none.
        if (shadowOn && castsShadow && isOpaque && lightFrustum.intersects(worldBounds)) {
            casters.push_back({slot, model, tint, 0.0f, chunk});
            stats.shadowTriangles += std::size_t(m.indexCount / 3);
        }
        // Culling measures to the box, while the sort key below measures to its centre. A long
        // chunk that starts close by is thus kept even when its centre lies beyond the cull
        // distance.
        float distance = worldBounds.distanceTo(cam.position);
        if (distance > cullDistance(layer) || !frustum.intersects(worldBounds)) {
            if (chunk)
                ++stats.chunksCulled;
            else
                ++stats.drawsCulled;
            return;
        }
        if (chunk) ++stats.chunksDrawn;
        // The model pointer stays null for chunks, and drawItems() reads that as the identity.
        DrawItem item{slot, model, tint, glm::distance(worldBounds.centre(), cam.position), chunk};
        (isOpaque ? opaque : transparent).push_back(item);
        stats.triangles += std::size_t(m.indexCount / 3);
    };

    for (BatchHandle b : frame.batches) {
        if (!b || b.id >= batches.size()) continue;
        for (const BatchChunk& c : batches[b.id]) {
            if (!find(c.mesh)) continue;
            consider(c.mesh.slot, nullptr, c.bounds, c.layer, c.castsShadow, glm::vec4(1.0f), true);
        }
    }
    for (const MeshDraw& d : frame.draws) {
        const GpuMesh* m = find(d.mesh);
        if (!m) continue;
        // The box is made anew from the mesh's own bounds each frame, since a moving mesh has a
        // new matrix.
        const Aabb bounds = m->bounds.transformed(d.model);
        // Compares the longest side of the world box, so a thin but long object survives. What is
        // dropped here casts no shadow either, as it never reaches consider(). Batched chunks are
        // not tested.
        if (cam.smallestDrawn > 0.0f) {
            const glm::vec3 size = bounds.max - bounds.min;
            if (std::max({size.x, size.y, size.z}) < cam.smallestDrawn) {
                ++stats.drawsCulled;
                continue;
            }
        }
        consider(d.mesh.slot, &d.model, bounds, d.layer, d.castsShadow, d.tint, false);
    }
    // Front to back saves fill on opaque; back to front keeps blending right.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    // Particles: camera-facing quads built here, drawn back to front.
    particleVerts.clear();
    particleOrder.clear();
    for (std::size_t i = 0; i < frame.particles.size(); ++i) {
        const Particle& p = frame.particles[i];
        // Invisible particles are dropped before the sort, so they cost neither vertices nor fill.
        if (p.size <= 0.0f || p.colour.a <= 0.0f) continue;
        Aabb b{p.position - glm::vec3(p.size), p.position + glm::vec3(p.size)};
        if (!frustum.intersects(b)) continue;
        particleOrder.emplace_back(glm::distance(p.position, cam.position), i);
    }
    // Sorts pairs of distance and index instead of the particles themselves, because the frame is
    // const.
    std::sort(particleOrder.begin(), particleOrder.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [dist, i] : particleOrder) {
        const Particle& p = frame.particles[i];
        // The corner order must match the 0, 1, 2, 0, 2, 3 pattern of the index buffer in
        // drawParticles().
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            particleVerts.push_back({p.position, glm::vec3(c, p.size), p.colour});
    }
    stats.triangles += particleOrder.size() * 2;
}

// Sends the values that stay the same over a whole pass. The program that `u` belongs to must be
// in use already, since glUniform writes to the current program.
void Renderer::Impl::setLitUniforms(const LitUniforms& u, const RenderFrame& frame,
                                    const Viewport& viewport) {
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // A missing direction falls back to straight down, as normalizing a zero vector would send
    // NaNs to the shader.
    glm::vec3 sunDir = glm::length(frame.sun.direction) > 0.0f
                           ? glm::normalize(frame.sun.direction)
                           : glm::vec3(0, -1, 0);
    glUniform3fv(u.sunDir, 1, glm::value_ptr(sunDir));
    glm::vec3 sunColour = linear(frame.sun.colour) * std::max(frame.sun.intensity, 0.0f);
    glUniform3fv(u.sunColour, 1, glm::value_ptr(sunColour));
    glm::vec3 ambient = linear(frame.ambient);
    glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(frame.camera.position));
    glm::vec3 fog = linear(frame.fog.colour);
    glUniform3fv(u.fogColour, 1, glm::value_ptr(fog));
    // The floor on the span avoids a division by zero when the fog's start and end coincide.
    float span = std::max(frame.fog.end - frame.fog.start, 0.01f);
    // The pixel-based fog distance needs a perspective view; a map from above has no fog.
    const bool perspective = frame.camera.orthographicHeight <= 0.0f;
    glUniform3f(u.fogParams, frame.fog.start, 1.0f / span,
                frame.fog.enabled && (perspective || u.pixelRay < 0) ? 1.0f : 0.0f);
    if (u.pixelRay >= 0) {
        // Window pixel to the view ray's slope: the distance is the depth times the ray's length.
        const float ty = std::tan(glm::radians(frame.camera.fovY) * 0.5f);
        const float tx = ty * float(viewport.width) / float(std::max(viewport.height, 1));
        const float sx = 2.0f * tx / float(viewport.width), sy = 2.0f * ty / float(viewport.height);
        // Multiplying a window pixel by xy and adding zw gives the slope: the viewport's left edge
        // comes out as -tx and its right edge as tx. Taking off the viewport's origin keeps this
        // right for a view that does not start at pixel 0.
        glUniform4f(u.pixelRay, sx, sy, -float(viewport.x) * sx - tx, -float(viewport.y) * sy - ty);
    }
    glUniform1f(u.night, std::clamp(frame.sky.nightFactor, 0.0f, 1.0f));
    glUniform1i(u.shadowMap, 0);
    // Switch, strength, size of a texel in texture coordinates, and depth bias. The bias is 0.08
    // world units as a share of the sun's depth range, so at a range of 200 it is 0.0004.
    glUniform4f(u.shadowParams, shadowOn ? 1.0f : 0.0f,
                shadowOn ? std::clamp(frame.shadow.strength, 0.0f, 1.0f) : 0.0f,
                1.0f / float(options.shadowMapSize), 0.08f / shadowDepthRange);
    glm::vec4 pos[kMaxSpots], dir[kMaxSpots], col[kMaxSpots];  // unused slots stay dark
    // With three lights the four-slot build is drawn, and the loop below fills the fourth slot
    // with a black light far underground.
    int count = std::min<int>(int(frame.spotLights.size()), kMaxSpots);
    for (int i = count; i < kMaxSpots; ++i) {
        pos[i] = glm::vec4(0.0f, -1e6f, 0.0f, 1.0f);
        dir[i] = glm::vec4(0.0f, -1.0f, 0.0f, 0.5f);
        col[i] = glm::vec4(0.0f, 0.0f, 0.0f, 0.9f);
    }
    for (int i = 0; i < count; ++i) {
        const SpotLight& s = frame.spotLights[std::size_t(i)];
        float half = glm::radians(std::clamp(s.angle, 1.0f, 179.0f) * 0.5f);
        // The reciprocal of the range is sent, with a floor that keeps a range of 0 from dividing
        // by zero.
        pos[i] = glm::vec4(s.position, 1.0f / std::max(s.range, 0.01f));
        glm::vec3 d = glm::length(s.direction) > 0.0f ? glm::normalize(s.direction)
                                                      : glm::vec3(0, 0, 1);
        dir[i] = glm::vec4(d, std::cos(half));
        // The last component is the cosine at 60 percent of the half angle, beside the outer
        // edge's cosine in dir. A 60 degree cone has its edge at 30 degrees (0.866) and this inner
        // limit at 18 degrees (0.951).
        col[i] = glm::vec4(linear(s.colour) * std::max(s.intensity, 0.0f), std::cos(half * 0.6f));
    }
    // A build without spot lights has no spotPos location, so nothing is sent to it whatever the
    // frame holds.
    const int slots = u.spotPos >= 0 ? std::min(kSpotBuilds[spotBuild(frame.spotLights.size())], kMaxSpots) : 0;
    if (slots > 0) {
        glUniform4fv(u.spotPos, slots, glm::value_ptr(pos[0]));
        glUniform4fv(u.spotDir, slots, glm::value_ptr(dir[0]));
        glUniform4fv(u.spotColour, slots, glm::value_ptr(col[0]));
    }
    if (u.time >= 0) glUniform1f(u.time, frame.time);
    if (u.skyTop >= 0) {
        glm::vec3 top = linear(frame.sky.topColour), hor = linear(frame.sky.horizonColour);
        glUniform3fv(u.skyTop, 1, glm::value_ptr(top));
        glUniform3fv(u.skyHorizon, 1, glm::value_ptr(hor));
    }
}

// Draws a list in the order given, with the program of `u` in use. Model and tint are sent again
// only when they change, which saves most of the calls for batched chunks, as they share the
// identity and a white tint.
void Renderer::Impl::drawItems(const std::vector<DrawItem>& items, const LitUniforms& u) {
    const glm::mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    const glm::mat4* lastModel = nullptr;
    glm::vec4 lastTint(-1.0f);
    bool first = true;
    for (const DrawItem& item : items) {
        const GpuMesh& m = meshes[item.slot];
        // `first` is needed because a null model is a real value here: a list that starts with a
        // chunk would otherwise match lastModel and never send its matrix.
        if (first || item.model != lastModel) {
            first = false;
            const glm::mat4& model = item.model ? *item.model : identity;
            // The inverse transpose keeps normals at right angles to their surface under uneven
            // scaling.
            glm::mat3 normal = item.model ? glm::transpose(glm::inverse(glm::mat3(model))) : identity3;
            glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
            lastModel = item.model;
        }
        if (item.tint != lastTint) {
            glUniform4fv(u.tint, 1, glm::value_ptr(item.tint));
            lastTint = item.tint;
        }
        // Other materials in the transparent list, such as glass-like ones, share the water
        // program and must not ripple.
        if (u.waves >= 0) glUniform1f(u.waves, m.material == MeshMaterial::Water ? 1.0f : 0.0f);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        unflushedTriangles += std::size_t(m.indexCount / 3);
        if (unflushedTriangles >= kFlushTriangles) {
            glFlush();
            unflushedTriangles = 0;
        }
    }
}

void Renderer::Impl::warmLit(bool transparentPass, int drawn, const std::vector<DrawItem>& items, const RenderFrame& frame,
                             const Viewport& viewport) {
    // The spot builds other than this frame's draw one item each, clipped to nothing: the
    // software rasteriser makes a program's code at its first draw, and that took a frame of
    // its own when the first headlight came on mid-drive. Same state, so the same code.
    bool& done = warmed[transparentPass ? 1 : 0];
    if (done || items.empty()) return;
    done = true;
    // The warming draws go through drawItems(), which counts them; putting the old numbers back
    // keeps them out of the frame's statistics.
    const RenderStats kept = stats;
    const std::vector<DrawItem> one{items.front()};
    // An empty scissor rectangle rejects all pixels while the draw itself still goes through. It
    // relies on the scissor test that render() has switched on.
    glScissor(viewport.x, viewport.y, 0, 0);
    for (int i = 0; i < 3; ++i) {
        if (i == drawn) continue;
        if (!scene[i].id()) {
            std::string error;
            if (!buildLit(i, error)) {
                std::fprintf(stderr, "renderer: %s\n", error.c_str());
                continue;
            }
        }
        (transparentPass ? water[i] : scene[i]).use();
        LitUniforms& u = transparentPass ? waterU[i] : sceneU[i];
        setLitUniforms(u, frame, viewport);
        drawItems(one, u);
    }
    // Puts back the rectangle and the program of this frame's build, so that the passes after this
    // one find what they had before.
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    (transparentPass ? water[drawn] : scene[drawn]).use();
    stats = kept;
}

// Draws the casters' depth as the sun sees them. It changes the framebuffer, viewport and face
// culling, which render() therefore sets only afterwards.
void Renderer::Impl::drawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, options.shadowMapSize, options.shadowMapSize);
    // A scissor rectangle left by another pass would clip the clear and the casters to part of the
    // map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, more on steep faces, so that lit
    // surfaces do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    if (options.cullBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    }
    shadow.use();
    glUniformMatrix4fv(shadowLvp, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const glm::mat4 identity(1.0f);
    for (const DrawItem& item : casters) {
        const GpuMesh& m = meshes[item.slot];
        glUniformMatrix4fv(shadowModel, 1, GL_FALSE,
                           glm::value_ptr(item.model ? *item.model : identity));
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Runs after the opaque items, so the depth test can spare the sky's shading where something is
// already in front. The colours go over without linear(), unlike those of the lit programs.
void Renderer::Impl::drawSky(const RenderFrame& frame) {
    const SkyParams& s = frame.sky;
    sky.use();
    // Lets the shader turn a point on the screen back into a direction in the world.
    glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky.uniform("uCameraPos"), 1, glm::value_ptr(frame.camera.position));
    glUniform3fv(sky.uniform("uTop"), 1, glm::value_ptr(s.topColour));
    glUniform3fv(sky.uniform("uHorizon"), 1, glm::value_ptr(s.horizonColour));
    glUniform3fv(sky.uniform("uGround"), 1, glm::value_ptr(s.groundColour));
    glm::vec3 sunDir = glm::length(s.sunDirection) > 0.0f ? glm::normalize(s.sunDirection)
                                                          : glm::vec3(0, 1, 0);
    glUniform3fv(sky.uniform("uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform3fv(sky.uniform("uSunColour"), 1, glm::value_ptr(s.sunColour));
    // A cosine cannot exceed 1, so the value 2 is a limit no direction reaches and a sun of size 0
    // gets no disc.
    float cosSize = s.sunSize > 0.0f ? std::cos(glm::radians(s.sunSize)) : 2.0f;
    // The second value dims with the night: 1 by day, 0.65 at half night and 0.3 at full night.
    glUniform2f(sky.uniform("uSunSize"), cosSize, 1.0f - 0.7f * std::clamp(s.nightFactor, 0.0f, 1.0f));
    glUniform1f(sky.uniform("uStars"), std::clamp(s.starsAmount, 0.0f, 1.0f));
    glUniform3fv(sky.uniform("uFogColour"), 1, glm::value_ptr(frame.fog.colour));
    glUniform1f(sky.uniform("uFogOn"), frame.fog.enabled ? 1.0f : 0.0f);
    // The clear leaves a depth of 1, and LESS would reject a sky fragment at exactly that depth.
    // The depth mask stays off so that the sky does not write any depth, and both are put back
    // below.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Draws the quads cull() has built and sorted, in one call. Expects render() to have blending on
// and depth writing off.
void Renderer::Impl::drawParticles(const RenderFrame& frame) {
    if (particleVerts.empty()) return;
    std::size_t quads = particleVerts.size() / 4;
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVerts.size() * sizeof(ParticleVertex)),
                 particleVerts.data(), GL_STREAM_DRAW);
    // The indices depend on the number of quads alone, so the buffer is rebuilt only when a frame
    // has more than any before it. After 200 quads, a frame with 50 uses the first 300 indices.
    if (quads > particleCapacity) {
        std::vector<std::uint32_t> idx;
        idx.reserve(quads * 6);
        for (std::uint32_t q = 0; q < quads; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(),
                     GL_STATIC_DRAW);
        particleCapacity = quads;
    }
    particle.use();
    // The first two columns of the inverse view are the camera's right and up axes in world space,
    // along which the quads are spread to face it.
    glm::mat4 inv = glm::inverse(view);
    glm::vec3 right(inv[0]), up(inv[1]);
    glUniformMatrix4fv(particle.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(particle.uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(particle.uniform("uUp"), 1, glm::value_ptr(up));
    // Particles have no normals, so they get one flat light: the ambient plus 60 percent of the
    // sun.
    glm::vec3 light = linear(frame.ambient) + linear(frame.sun.colour) * frame.sun.intensity * 0.6f;
    glUniform3fv(particle.uniform("uLight"), 1, glm::value_ptr(light));
    glUniform3fv(particle.uniform("uCameraPos"), 1, glm::value_ptr(frame.camera.position));
    glm::vec3 fog = linear(frame.fog.colour);
    glUniform3fv(particle.uniform("uFogColour"), 1, glm::value_ptr(fog));
    float span = std::max(frame.fog.end - frame.fog.start, 0.01f);
    glUniform3f(particle.uniform("uFogParams"), frame.fog.start, 1.0f / span,
                frame.fog.enabled ? 1.0f : 0.0f);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
}

// Draws the first part of the flakes made by buildSnow(). The seeds are random, so any leading
// part is spread as evenly as the whole.
void Renderer::Impl::drawSnow(const RenderFrame& frame) {
    float amount = std::clamp(frame.sky.snowAmount, 0.0f, 1.0f);
    // With 1000 flakes, an amount of 0.25 draws 250 of them, which is 1500 indices and 500
    // triangles. An amount too small for one whole flake draws none.
    auto flakes = GLsizei(float(options.snowFlakes) * amount);
    if (flakes <= 0) return;
    snow.use();
    glm::mat4 inv = glm::inverse(view);
    glm::vec3 right(inv[0]), up(inv[1]);
    glUniformMatrix4fv(snow.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(snow.uniform("uCameraPos"), 1, glm::value_ptr(frame.camera.position));
    glUniform3fv(snow.uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(snow.uniform("uUp"), 1, glm::value_ptr(up));
    glUniform1f(snow.uniform("uTime"), frame.time);
    // White by day, turning to a dimmer blue-grey as night falls.
    glm::vec3 colour = glm::mix(glm::vec3(1.0f), glm::vec3(0.75f, 0.8f, 0.9f),
                                std::clamp(frame.sky.nightFactor, 0.0f, 1.0f));
    glUniform3fv(snow.uniform("uColour"), 1, glm::value_ptr(colour));
    glBindVertexArray(snowVao);
    glDrawElements(GL_TRIANGLES, flakes * 6, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += std::size_t(flakes) * 2;
}

// Gives the same texture new storage, so its filter settings and its place in the shadow
// framebuffer stay valid. The old depths are lost, which does no harm because render() redraws the
// map whenever shadows are on. cull() takes the new size for its texel snapping from options.
void Renderer::setShadowMapSize(int texels) {
    texels = std::clamp(texels, 64, 8192);
    if (texels == impl_->options.shadowMapSize || !impl_->shadowTex) return;
    impl_->options.shadowMapSize = texels;
    glBindTexture(GL_TEXTURE_2D, impl_->shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
}

int Renderer::shadowMapSize() const { return impl_->options.shadowMapSize; }

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

// Returns null with `error` set when set-up fails; the half-made Impl then frees its GL objects on
// the way out. The shader dialect follows the kind of context.
std::unique_ptr<Renderer> Renderer::create(const GlContext& context, std::string& error,
                                           const RendererOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->options.shadowMapSize = std::clamp(options.shadowMapSize, 64, 8192);
    impl->dialect = context.gles() ? ShaderDialect::Es300 : ShaderDialect::Desktop330;
    if (!impl->init(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Copies the mesh into GL buffers and returns a handle to it, or an empty handle when there is
// nothing to draw or an index is out of range. The caller's data is not needed afterwards.
MeshHandle Renderer::upload(const MeshData& mesh) {
    if (mesh.empty() || mesh.vertices.empty()) return {};
    // An index past the vertices would have the driver read outside the buffer.
    std::uint32_t highest = *std::max_element(mesh.indices.begin(), mesh.indices.end());
    if (highest >= mesh.vertices.size()) {
        std::fprintf(stderr, "renderer: mesh index %u past its %zu vertices, not uploaded\n",
                     highest, mesh.vertices.size());
        return {};
    }
    std::uint32_t slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl_->meshes.size());
        impl_->meshes.emplace_back();
    }
    // Taken only after the vector may have grown, since growing would leave an earlier reference
    // dangling.
    GpuMesh& m = impl_->meshes[slot];
    m.generation += 1;
    m.alive = true;
    m.material = mesh.material;
    m.indexCount = GLsizei(mesh.indices.size());
    m.bounds = Aabb{};
    for (const Vertex& v : mesh.vertices) m.bounds.add(v.position);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // The attribute numbers are those buildLit() binds by name. The shadow program reads number 0
    // alone, from the same vertex array.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    // Reads four bytes in a row starting at r and scales them to 0..1, so 255 arrives as 1.0. The
    // colour's bytes in Vertex must therefore stay side by side.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, emissive)));
    // Unbound so that a later bind of an index buffer does not change this mesh's vertex array.
    glBindVertexArray(0);
    return {slot, m.generation};
}

// An old or empty handle is ignored, so releasing twice does not list the slot twice.
void Renderer::release(MeshHandle mesh) {
    if (!impl_->find(mesh)) return;
    Impl::destroy(impl_->meshes[mesh.slot]);
    impl_->freeSlots.push_back(mesh.slot);
}

bool Renderer::valid(MeshHandle mesh) const { return impl_->find(mesh) != nullptr; }

// Uploads the chunks as ordinary meshes and keeps their handles under one id. A chunk whose mesh
// is refused is left out, and the rest of the batch is still drawn.
BatchHandle Renderer::upload(const StaticBatch& batch) {
    std::vector<BatchChunk> chunks;
    for (const StaticBatch::Chunk& c : batch.chunks()) {
        MeshHandle h = upload(c.mesh);
        if (h) chunks.push_back({h, c.bounds, c.layer, c.castsShadow});
    }
    std::uint32_t id;
    if (!impl_->freeBatches.empty()) {
        id = impl_->freeBatches.back();
        impl_->freeBatches.pop_back();
        impl_->batches[id] = std::move(chunks);
    } else {
        id = static_cast<std::uint32_t>(impl_->batches.size());
        impl_->batches.push_back(std::move(chunks));
    }
    return {id};
}

// The batch owns its chunk meshes, so they go with it.
void Renderer::release(BatchHandle batch) {
    if (!batch || batch.id >= impl_->batches.size()) return;
    for (const BatchChunk& c : impl_->batches[batch.id]) release(c.mesh);
    // A batch already emptied is not listed again, so releasing the same handle twice in a row
    // puts its id on the free list once.
    if (!impl_->batches[batch.id].empty()) impl_->freeBatches.push_back(batch.id);
    impl_->batches[batch.id].clear();
}

// Fills the lists and statistics without drawing. render() culls for itself and does not need this
// call first.
void Renderer::prepare(const RenderFrame& frame, float aspect) { impl_->cull(frame, aspect); }

// Draws one view into a rectangle of the given framebuffer, leaving the rest of it untouched. An
// empty viewport returns before culling, so the statistics then still describe the view before.
void Renderer::render(const RenderFrame& frame, const Viewport& viewport, unsigned framebuffer) {
    if (viewport.width <= 0 || viewport.height <= 0) return;
    Impl& r = *impl_;
    r.cull(frame, float(viewport.width) / float(viewport.height));

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    // Comes before the target framebuffer is bound, because this pass binds its own and leaves
    // framebuffer 0 behind.
    if (r.shadowOn) r.drawShadowMap();

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glm::vec3 clear = frame.fog.colour;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask and the scissor: with the mask off the old depth would survive,
    // and the scissor keeps the clear inside this viewport.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (r.options.cullBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    }
    // Texture unit 0 is where setLitUniforms() points the shadow sampler.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.shadowTex);

    const int lit = r.litBuild(frame.spotLights.size());
    r.scene[lit].use();
    r.setLitUniforms(r.sceneU[lit], frame, viewport);
    r.drawItems(r.opaque, r.sceneU[lit]);
    r.warmLit(false, lit, r.opaque, frame, viewport);
    // From here on both sides of a face are drawn, so a sheet of water can be seen from below as
    // well.
    glDisable(GL_CULL_FACE);

    if (frame.drawSky) r.drawSky(frame);

    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target stays opaque: over a cleared alpha of 1, a
    // source of 0.3 gives 0.3 + 0.7 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!r.transparent.empty()) {
        // Blended surfaces test depth but do not write it, so that one does not hide another, or
        // the particles, behind it.
        glDepthMask(GL_FALSE);
        r.water[lit].use();
        r.setLitUniforms(r.waterU[lit], frame, viewport);
        r.drawItems(r.transparent, r.waterU[lit]);
        r.warmLit(true, lit, r.transparent, frame, viewport);
    }
    glDepthMask(GL_FALSE);
    r.drawParticles(frame);
    r.drawSnow(frame);
    // Put back on because a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glFlush();  // the rest of the view, while the interface is sent
    r.unflushedTriangles = 0;
}

const RenderStats& Renderer::stats() const { return impl_->stats; }

}  // namespace cb
