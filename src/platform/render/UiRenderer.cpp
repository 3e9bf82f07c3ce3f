/*
 * Draws a 2D interface by queuing it as quads and sending them to GL together. Shapes, images,
 * icons and text all end in quad, which appends to the shared vertex and index lists and opens a
 * new batch when the texture, kind, fill use or clip changes. end uploads both lists and draws the
 * batches in queued order. begin must come first in a frame: it empties the lists and the clip and
 * transform stacks, whose top entries apply to quads as they are queued. Creation, drawing and
 * destruction need the GL context current.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>

#include "platform/render/FontAtlas.h"
#include "platform/render/FontFace.h"
#include "platform/render/GlContext.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/SceneShaders.h"
#include "platform/render/ShaderProgram.h"

namespace cb {

namespace {

// The value travels in shape.w of every vertex and reaches the shaders as CB_KIND, so renumbering
// affects both. kKinds is the count and sizes the program table.
enum Kind { kShape = 0, kImage = 1, kAlphaTexture = 2, kKinds = 3 };

}  // namespace

// pos is the corner after any transform. local holds the untransformed offset from the shape's
// centre in xy and the half size in zw. shape is radius, border width, softness and kind; fill is
// mode, amount, reversed and origin. All members are floats, and a new one also needs an entry in
// create's attribute table and in program's name list.
struct UiRenderer::Vertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 colour;
    glm::vec4 border;
    glm::vec4 local;
    glm::vec4 shape;
    glm::vec4 fill;
};

// One draw call's run of indices. firstIndex counts indices, not bytes. quad fills this by
// position, so the order of the members matters.
struct UiRenderer::Batch {
    std::uint32_t texture = 0;
    int kind = kShape;
    bool filled = false;
    UiRect clip;
    bool clipped = false;
    std::size_t firstIndex = 0;
    std::size_t count = 0;
};

// tried is set at the first attempt, so a program that failed to build is not compiled again every
// frame.
struct UiRenderer::GlProgram {
    ShaderProgram program;
    GLint screen = -1, sampler = -1;
    bool tried = false;
};

// Owns the GL names made directly by the renderer. GL ignores a zero name on deletion, so this
// also works when create gives up before the buffers exist.
struct UiRenderer::Gl {
    ShaderDialect dialect = ShaderDialect::Desktop330;
    GlProgram programs[kKinds][2];  // by kind, without and with a fill; made when first drawn
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<GLuint> textures;  // made by createTexture
    ~Gl() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        if (!textures.empty()) glDeleteTextures(GLsizei(textures.size()), textures.data());
    }
};

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() {
    retired_.clear();
    atlases_.clear();
    icons_.reset();
    gl_.reset();
}

UiAssets::UiAssets() = default;
UiAssets::~UiAssets() = default;
UiAssets::UiAssets(UiAssets&&) noexcept = default;
UiAssets& UiAssets::operator=(UiAssets&&) noexcept = default;

// Each weight stands in for the other when only one loads. fontError is set only when neither
// does, and text then measures as zero and draws nothing.
UiAssets UiAssets::load(const UiFonts& fonts, const IconSet& icons) {
    UiAssets a;
    a.icons = std::make_unique<IconAtlas>(icons);
    std::string error;
    a.faces[0] = FontFace::load(fonts.regular, error);
    a.faces[1] = FontFace::load(fonts.bold, error);
    if (!a.faces[1]) a.faces[1] = a.faces[0];
    if (!a.faces[0]) a.faces[0] = a.faces[1];
    if (!a.faces[0]) a.fontError = error;
    return a;
}

std::unique_ptr<UiRenderer> UiRenderer::create(const GlContext& context, std::string& error,
                                               const UiFonts& fonts, const IconSet& icons) {
    return create(context, error, UiAssets::load(fonts, icons));
}

// Returns null with error set on failure; the unique_ptr then tears down whatever was already
// made.
std::unique_ptr<UiRenderer> UiRenderer::create(const GlContext& context, std::string& error, UiAssets assets) {
    std::unique_ptr<UiRenderer> ui(new UiRenderer());
    ui->gl_ = std::make_unique<Gl>();
    Gl& gl = *ui->gl_;
    gl.dialect = context.gles() ? ShaderDialect::Es300 : ShaderDialect::Desktop330;
    // The plain shapes' program is made now so that a broken driver is told at once.
    if (!ui->program(kShape, false, error)) return nullptr;
    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.vbo);
    glGenBuffers(1, &gl.ibo);
    // The vertex array records the index buffer binding and the attribute pointers, so end gets
    // them back by binding it. The GL_ARRAY_BUFFER binding is not part of that state, which is why
    // end binds vbo again before uploading.
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    struct Attr {
        GLint size;
        std::size_t offset;
    };
    // The position in this table is the attribute location, and must match the numbers given to
    // build in program.
    const Attr attrs[] = {{2, offsetof(Vertex, pos)},    {2, offsetof(Vertex, uv)},
                          {4, offsetof(Vertex, colour)}, {4, offsetof(Vertex, border)},
                          {4, offsetof(Vertex, local)},  {4, offsetof(Vertex, shape)},
                          {4, offsetof(Vertex, fill)}};
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(attrs[i].offset));
    }
    glBindVertexArray(0);
    ui->icons_ = std::move(assets.icons);
    ui->faces_[0] = std::move(assets.faces[0]);
    ui->faces_[1] = std::move(assets.faces[1]);
    ui->fontError_ = std::move(assets.fontError);
    if (glGetError() != GL_NO_ERROR) {
        error = "interface: GL error during set-up";
        return nullptr;
    }
    return ui;
}

// Sizes below one are raised to one, so a minimised window gives no empty viewport. Retired
// atlases can go here because the batches that named their textures are dropped too.
void UiRenderer::begin(int width, int height) {
    retired_.clear();
    screen_ = {std::max(width, 1), std::max(height, 1)};
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
    transforms_.clear();
}

// r is the area to rasterise and may be larger than the shape, which shapeCentre and shapeHalf
// describe. uv holds the top-left corner in xy and the bottom-right in zw. Nothing is queued for
// an empty r, an active fill with no amount, or an empty clip.
void UiRenderer::quad(const UiRect& r, glm::vec2 shapeCentre, glm::vec2 shapeHalf,
                      const glm::vec4& uv, const glm::vec4& colour, const glm::vec4& border,
                      const glm::vec4& shape, const UiFill& fill, std::uint32_t texture) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    if (fill.mode != UiFill::Mode::None && fill.amount <= 0.0f) return;
    bool clipped = !clips_.empty();
    UiRect clip = clipped ? clips_.back() : UiRect{};
    if (clipped && (clip.w <= 0.0f || clip.h <= 0.0f)) return;
    // The kind comes in as a float; adding a half makes the cast round instead of truncate.
    const int kind = int(shape.w + 0.5f);
    const bool filled = fill.mode != UiFill::Mode::None;
    // Only the last batch can be extended, since joining an earlier one would change what is drawn
    // on top. Quads with textures A, B, A therefore make three batches.
    if (batches_.empty() || batches_.back().texture != texture ||
        batches_.back().clipped != clipped || batches_.back().kind != kind ||
        batches_.back().filled != filled ||
        (clipped && (batches_.back().clip.x != clip.x || batches_.back().clip.y != clip.y ||
                     batches_.back().clip.w != clip.w || batches_.back().clip.h != clip.h))) {
        batches_.push_back({texture, kind, filled, clip, clipped, indices_.size(), 0});
    }
    glm::vec4 fillParams{float(fill.mode), std::clamp(fill.amount, 0.0f, 1.0f),
                         fill.reversed ? 1.0f : 0.0f, fill.origin};
    auto base = static_cast<std::uint32_t>(vertices_.size());
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h},
                                  {r.x, r.y + r.h}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    const glm::mat3* turn = transforms_.empty() ? nullptr : &transforms_.back();
    for (int i = 0; i < 4; ++i) {
        // The shape is described in its own upright frame; only the corners move.
        glm::vec2 local = corners[i] - shapeCentre;
        glm::vec2 pos = turn ? glm::vec2(*turn * glm::vec3(corners[i], 1.0f)) : corners[i];
        vertices_.push_back({pos, uvs[i], colour, border, glm::vec4(local, shapeHalf), shape,
                             fillParams});
    }
    // Two triangles, 0-1-2 and 0-2-3. coversScreen relies on each quad taking six indices,
    // starting with its first corner, and on its four vertices lying side by side.
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
    batches_.back().count += 6;
}

void UiRenderer::rect(const UiRect& r, const glm::vec4& colour, const UiFill& fill) {
    roundedRect(r, UiBoxStyle{colour, 0.0f, 0.0f, glm::vec4(0.0f), fill});
}

void UiRenderer::roundedRect(const UiRect& r, const UiBoxStyle& s) {
    glm::vec2 half{r.w * 0.5f, r.h * 0.5f};
    // The radius stops at half the shorter side: a 100 by 20 box asked for 50 gets 10 and becomes
    // a pill.
    float radius = std::clamp(s.radius, 0.0f, std::min(half.x, half.y));
    // One pixel of margin for the anti-aliased edge.
    UiRect q{r.x - 1.0f, r.y - 1.0f, r.w + 2.0f, r.h + 2.0f};
    quad(q, r.centre(), half, glm::vec4(0.0f), s.colour, s.borderColour,
         glm::vec4(radius, std::max(s.borderWidth, 0.0f), 0.0f, float(kShape)), s.fill, 0);
}

void UiRenderer::shadow(const UiRect& r, float radius, float softness, const glm::vec4& colour) {
    glm::vec2 half{r.w * 0.5f, r.h * 0.5f};
    // The minimum keeps shape.z above 1, which is how coversScreen tells a shadow from a solid
    // shape. The quad grows by the same amount on each side so that the blur has room.
    float soft = std::max(softness, 1.5f);
    UiRect q{r.x - soft, r.y - soft, r.w + 2.0f * soft, r.h + 2.0f * soft};
    quad(q, r.centre(), half, glm::vec4(0.0f), colour, glm::vec4(0.0f),
         glm::vec4(std::clamp(radius, 0.0f, std::min(half.x, half.y)), 0.0f, soft, float(kShape)),
         {}, 0);
}

void UiRenderer::circle(glm::vec2 c, float radius, const glm::vec4& colour, const UiFill& fill,
                        float borderWidth, const glm::vec4& borderColour) {
    roundedRect({c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f},
                UiBoxStyle{colour, radius, borderWidth, borderColour, fill});
}

std::optional<IconSet::Id> UiRenderer::findIcon(std::string_view name) const { return icons_->icons().find(name); }

// An id past the end of the set draws nothing.
void UiRenderer::icon(IconSet::Id which, const UiRect& r, const glm::vec4& colour, const UiFill& fill) {
    if (which >= icons_->icons().size()) return;
    std::uint32_t tex = icons_->texture();
    quad(r, r.centre(), {r.w * 0.5f, r.h * 0.5f}, icons_->uv(which), colour, glm::vec4(0.0f),
         glm::vec4(0, 0, 0, float(kAlphaTexture)), fill, tex);
}

// Returns 0 for an empty size or null pixels, and image skips texture 0. The renderer owns the
// result until releaseTexture or its own destruction.
std::uint32_t UiRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // could not be sampled.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_->textures.push_back(tex);
    return tex;
}

// Only names from createTexture are accepted, so atlas textures cannot be deleted this way. Queued
// batches refer to a texture by name, so release it after end has drawn them.
void UiRenderer::releaseTexture(std::uint32_t texture) {
    auto it = std::find(gl_->textures.begin(), gl_->textures.end(), texture);
    if (it == gl_->textures.end()) return;
    glDeleteTextures(1, &*it);
    gl_->textures.erase(it);
}

void UiRenderer::image(std::uint32_t texture, const UiRect& r, const glm::vec4& tint,
                       const UiFill& fill, const glm::vec4& uv) {
    if (!texture) return;
    quad(r, r.centre(), {r.w * 0.5f, r.h * 0.5f}, uv, tint, glm::vec4(0.0f),
         glm::vec4(0, 0, 0, float(kImage)), fill, texture);
}

// Sizes are rounded to whole pixels and held to 4..256, so 15.6 and 16.2 share the 16 pixel atlas.
// Returns null when no face was loaded.
FontAtlas* UiRenderer::font(float size, bool bold) {
    int px = std::clamp(int(std::lround(size)), 4, 256);
    auto& face = faces_[bold ? 1 : 0];
    if (!face) return nullptr;
    auto key = std::make_pair(bold, px);
    auto it = atlases_.find(key);
    if (it != atlases_.end()) return it->second.get();
    // Text whose size animates would make an atlas per step: start over past a bound. Glyphs
    // already queued this frame keep their texture, which is only deleted at the next begin().
    if (atlases_.size() >= kMaxAtlases) {
        // Moving the owning pointers leaves the atlases at their addresses, so a FontAtlas* handed
        // out earlier stays valid until the next begin.
        for (auto& [k, atlas] : atlases_) retired_.push_back(std::move(atlas));
        atlases_.clear();
    }
    auto& slot = atlases_[key];
    slot = std::make_unique<FontAtlas>(face, px);
    return slot.get();
}

// Width is that of the widest line. The height subtracts the descent, which is negative below the
// baseline: ascent 12, descent -4 and line height 18 give 18 + 12 + 4 = 34 for two lines. Empty
// text still has one line's height. The advance and kerning steps must stay the same as in text,
// or measured and drawn widths drift apart.
glm::vec2 UiRenderer::measureText(std::string_view utf8, float size, bool bold) {
    FontAtlas* f = font(size, bold);
    if (!f) return {0.0f, 0.0f};
    float widest = 0.0f, width = 0.0f;
    int lines = 1;
    std::uint32_t prev = 0;
    for (std::uint32_t cp : FontAtlas::decodeUtf8(utf8)) {
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0.0f;
            // Zero means no previous character, so no kerning is applied across a line break.
            prev = 0;
            ++lines;
            continue;
        }
        if (prev) width += f->kerning(prev, cp);
        width += f->glyph(cp).advance;
        prev = cp;
    }
    widest = std::max(widest, width);
    return {widest, float(lines - 1) * f->lineHeight() + f->ascent() - f->descent()};
}

// at.y is the first line's baseline unless valign says otherwise, and at.x is the left, middle or
// right of each line depending on align.
void UiRenderer::text(std::string_view utf8, glm::vec2 at, const UiTextStyle& style) {
    FontAtlas* f = font(style.size, style.bold);
    if (!f || utf8.empty()) return;
    std::vector<std::uint32_t> cps = FontAtlas::decodeUtf8(utf8);
    // Lines are laid out one by one so that each can be aligned on its own.
    std::size_t lineCount = 1 + std::size_t(std::count(cps.begin(), cps.end(), std::uint32_t('\n')));
    float baseline = at.y;
    float block = float(lineCount - 1) * f->lineHeight();
    if (style.valign == UiTextStyle::VAlign::Centre)
        baseline = at.y + f->capHeight() * 0.5f - block * 0.5f;
    else if (style.valign == UiTextStyle::VAlign::Top)
        baseline = at.y + f->ascent();
    std::size_t start = 0;
    // The <= lets a trailing newline produce its empty last line. For "ab" plus a newline, start
    // goes 0, 3, 4 and the loop ends at 4, one past the size of 3.
    while (start <= cps.size()) {
        std::size_t stop = start;
        while (stop < cps.size() && cps[stop] != '\n') ++stop;
        // The line is measured before it is drawn, because centre and right alignment need its
        // full width. This pass also makes every glyph the line uses.
        float width = 0.0f;
        std::uint32_t prev = 0;
        for (std::size_t i = start; i < stop; ++i) {
            if (prev) width += f->kerning(prev, cps[i]);
            width += f->glyph(cps[i]).advance;
            prev = cps[i];
        }
        f->texture();  // the line's glyphs are all made now: their pages exist from here on
        float pen = at.x;
        if (style.align == UiTextStyle::Align::Centre) pen -= width * 0.5f;
        if (style.align == UiTextStyle::Align::Right) pen -= width;
        prev = 0;
        for (std::size_t i = start; i < stop; ++i) {
            if (prev) pen += f->kerning(prev, cps[i]);
            const FontAtlas::Glyph& g = f->glyph(cps[i]);
            // Blank glyphs such as a space get no quad but still move the pen.
            if (g.valid && g.size.x > 0.0f) {
                // Only the quad is snapped to whole pixels, which keeps glyphs sharp. The pen
                // keeps its fraction, so rounding does not add up along the line.
                UiRect r{std::round(pen + g.offset.x), std::round(baseline + g.offset.y), g.size.x,
                         g.size.y};
                quad(r, r.centre(), {r.w * 0.5f, r.h * 0.5f},
                     glm::vec4(g.uv0.x, g.uv0.y, g.uv1.x, g.uv1.y), style.colour, glm::vec4(0.0f),
                     glm::vec4(0, 0, 0, float(kAlphaTexture)), {}, f->pageTexture(g.page));
            }
            pen += g.advance;
            prev = cps[i];
        }
        baseline += f->lineHeight();
        start = stop + 1;
    }
}

// Centres the text vertically in r whatever valign was passed; style is taken by value so that it
// can be overridden. Text too wide for r is neither wrapped nor clipped.
void UiRenderer::text(std::string_view utf8, const UiRect& r, UiTextStyle style) {
    glm::vec2 at{r.x, r.y + r.h * 0.5f};
    if (style.align == UiTextStyle::Align::Centre) at.x = r.x + r.w * 0.5f;
    if (style.align == UiTextStyle::Align::Right) at.x = r.x + r.w;
    style.valign = UiTextStyle::VAlign::Centre;
    text(utf8, at, style);
}

// A clip is cut down to the one beneath it, so nesting can only shrink it: 80,80 sized 50 by 50
// inside 0,0 sized 100 by 100 becomes 80,80 sized 20 by 20. Clips that do not meet get zero size,
// and quad then drops everything. Clips are in screen pixels and ignore the transform stack.
void UiRenderer::pushClip(const UiRect& r) {
    UiRect c = r;
    if (!clips_.empty()) {
        const UiRect& p = clips_.back();
        float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
        float x1 = std::min(c.x + c.w, p.x + p.w), y1 = std::min(c.y + c.h, p.y + p.h);
        c = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    clips_.push_back(c);
}

// An extra pop is harmless, but each push needs its own pop or the clip stays on for the rest of
// the frame.
void UiRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Scaling by 2 about pivot (10, 10) with no turn takes the point (15, 10) to (5, 0), then (10, 0),
// then (20, 10). Scaling comes before turning, so it follows the shape's own axes.
void UiRenderer::pushTransform(glm::vec2 pivot, float radians, glm::vec2 scale) {
    const float c = std::cos(radians), s = std::sin(radians);
    // Column-major: move the pivot to the origin, scale, turn (y points down, so a positive
    // angle is clockwise on screen), move back.
    const glm::mat3 toOrigin(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    const glm::mat3 scaleTurn(c * scale.x, s * scale.x, 0, -s * scale.y, c * scale.y, 0, 0, 0, 1);
    const glm::mat3 back(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    const glm::mat3 local = back * scaleTurn * toOrigin;
    // The new transform acts on a point first and the enclosing one after it, so pivots are given
    // in the enclosing frame's coordinates.
    transforms_.push_back(transforms_.empty() ? local : transforms_.back() * local);
}

void UiRenderer::popTransform() {
    if (!transforms_.empty()) transforms_.pop_back();
}

// Gives the upright box around the four moved corners, which can be larger than the turned shape.
// A 10 by 20 rectangle turned a quarter about its centre comes back as 20 by 10.
UiRect UiRenderer::transformed(const UiRect& r) const {
    if (transforms_.empty()) return r;
    const glm::mat3& m = transforms_.back();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.w, r.y), glm::vec2(r.x, r.y + r.h),
                        glm::vec2(r.x + r.w, r.y + r.h)}) {
        const glm::vec2 p = glm::vec2(m * glm::vec3(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Draws what is queued so far and carries on at the same size. begin empties both stacks, so they
// are set aside first and put back, leaving pushes and pops around the call balanced.
void UiRenderer::flush() {
    auto transforms = std::move(transforms_);
    auto clips = std::move(clips_);
    end();
    begin(screen_.x, screen_.y);
    transforms_ = std::move(transforms);
    clips_ = std::move(clips);
}

glm::vec4 UiRenderer::pressed(const glm::vec4& c) {
    return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
}

// Moves the colour 70% of the way to its grey and fades it. Opaque red (1, 0, 0) has grey 0.3 and
// becomes (0.51, 0.21, 0.21) with alpha 0.55.
glm::vec4 UiRenderer::disabled(const glm::vec4& c) {
    float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    glm::vec3 mixed = glm::mix(glm::vec3(c), glm::vec3(grey), 0.7f);
    return {mixed, c.a * 0.55f};
}

// Lets two queued frames be compared without drawing them. Index values are left out because quad
// writes a fixed pattern, and a batch's kind and fill use already show in its vertices.
std::uint64_t UiRenderer::digest() const {
    // FNV-1a over the bytes the GPU would be sent.
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    add(&screen_, sizeof screen_);
    add(vertices_.data(), vertices_.size() * sizeof(Vertex));
    const std::size_t indices = indices_.size();
    add(&indices, sizeof indices);
    // Members are added one by one because the padding inside a Batch holds no defined bytes.
    for (const Batch& b : batches_) {
        add(&b.texture, sizeof b.texture);
        add(&b.clipped, sizeof b.clipped);
        add(&b.clip, sizeof b.clip);
        add(&b.firstIndex, sizeof b.firstIndex);
        add(&b.count, sizeof b.count);
    }
    // Glyphs waiting for upload change a texture without changing its name, so that state is
    // hashed too.
    bool uploads = false;
    for (const auto& [key, atlas] : atlases_) uploads = uploads || atlas->dirty();
    for (const auto& atlas : retired_) uploads = uploads || atlas->dirty();
    add(&uploads, sizeof uploads);
    return h;
}

// True only when a single quad is certain to hide everything behind it: unclipped,
// square-cornered, sharp, opaque and without a fill. Several quads that cover the screen between
// them still give false.
bool UiRenderer::coversScreen() const {
    for (const Batch& b : batches_) {
        if (b.clipped) continue;
        for (std::size_t i = b.firstIndex; i + 6 <= b.firstIndex + b.count; i += 6) {
            const Vertex* v = &vertices_[indices_[i]];  // a quad's four corners, in order
            const glm::vec4& shape = v[0].shape;
            if (int(shape.w + 0.5f) != kShape || shape.x > 0.0f || shape.z > 1.0f || v[0].fill.x > 0.5f) continue;
            if (v[0].colour.a < 0.999f || (shape.y > 0.0f && v[0].border.a < 0.999f)) continue;
            // Turned or scaled quads move their corners but not their shape: leave them be.
            const glm::vec2 centre = v[0].pos - glm::vec2(v[0].local);
            bool upright = true;
            for (int k = 1; k < 4; ++k) upright = upright && glm::all(glm::lessThan(glm::abs(v[k].pos - glm::vec2(v[k].local) - centre), glm::vec2(1e-3f)));
            // The half size comes from the shape, not the corners, which include the one pixel
            // margin.
            const glm::vec2 half(v[0].local.z, v[0].local.w);
            const glm::vec2 lo = centre - half, hi = centre + half;
            if (upright && lo.x <= 1e-3f && lo.y <= 1e-3f && hi.x >= float(screen_.x) - 1e-3f && hi.y >= float(screen_.y) - 1e-3f)
                return true;
        }
    }
    return false;
}

// Builds a variant the first time it is needed. error is written only by the attempt that fails;
// later calls for that variant just return null.
const UiRenderer::GlProgram* UiRenderer::program(int kind, bool filled, std::string& error) {
    if (kind < 0 || kind >= kKinds) return nullptr;
    GlProgram& p = gl_->programs[kind][filled ? 1 : 0];
    if (!p.tried) {
        p.tried = true;
        const std::string defines = "#define CB_KIND " + std::to_string(kind) + "\n#define CB_FILL " +
                                    (filled ? "1" : "0") + "\n";
        std::string e;
        if (p.program.build(shaders::uiVertex, shaders::uiFragment, gl_->dialect,
                            {{0, "aPos"}, {1, "aUv"}, {2, "aColour"}, {3, "aBorderColour"},
                             {4, "aLocal"}, {5, "aShape"}, {6, "aFill"}},
                            e, defines)) {
            p.screen = p.program.uniform("uScreen");
            p.sampler = p.program.uniform("uTexture");
        } else {
            error = "interface " + e;
        }
    }
    return p.program.id() ? &p : nullptr;
}

// Draws into whichever framebuffer is bound. With nothing queued it returns before touching GL
// state; otherwise it finishes with blending and scissoring off, and depth testing and depth
// writes on.
void UiRenderer::end() {
    drawCalls_ = 0;
    if (indices_.empty()) return;
    for (auto& [key, atlas] : atlases_) atlas->texture();  // glyphs added this frame
    for (auto& atlas : retired_) atlas->texture();
    Gl& gl = *gl_;
    std::string error;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // This blend expects colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, screen_.x, screen_.y);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * 4), indices_.data(),
                 GL_STREAM_DRAW);
    const GlProgram* current = nullptr;
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        const GlProgram* p = program(b.kind, b.filled, error);
        // A variant that cannot be built loses its own batches, while the rest are still drawn.
        if (!p) continue;
        // Uniforms belong to a program, so they are set again only on a switch. The sampler
        // location is -1 in a variant that does not use the texture.
        if (p != current) {
            p->program.use();
            glUniform2f(p->screen, float(screen_.x), float(screen_.y));
            if (p->sampler >= 0) glUniform1i(p->sampler, 0);
            current = p;
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Edges round outwards so that partly covered pixels survive, and y is flipped because
            // GL measures the scissor from the bottom. On a screen 600 high, a clip at y 10.5 with
            // height 20 spans 10 to 31, giving a scissor at 569 with height 21.
            int x0 = int(std::floor(b.clip.x)), y0 = int(std::floor(b.clip.y));
            int x1 = int(std::ceil(b.clip.x + b.clip.w)), y1 = int(std::ceil(b.clip.y + b.clip.h));
            glScissor(x0, screen_.y - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // With an index buffer bound, the last argument is a byte offset into it, at four bytes
        // per index.
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstIndex * 4));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace cb
