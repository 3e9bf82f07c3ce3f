#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/IconSet.h"

namespace cb {

class GlContext;
class FontAtlas;
class FontFace;
class IconAtlas;

/// A rectangle in pixels, origin at the top left of the screen.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

/// How much of a shape is drawn: a time bar fills horizontally, a gauge radially.
struct UiFill {
    enum class Mode : std::uint8_t { None, Horizontal, Vertical, Radial };
    UiFill(Mode mode = Mode::None, float amount = 1.0f, bool reversed = false,
           float origin = 0.0f)
        : mode(mode), amount(amount), reversed(reversed), origin(origin) {}
    Mode mode;
    float amount;   // clamped to 0-1
    bool reversed;  // right to left, top to bottom, counter-clockwise
    float origin;   // radial only: where the fill starts, in turns clockwise from the top
};

struct UiBoxStyle {
    UiBoxStyle(const glm::vec4& colour = glm::vec4(1.0f), float radius = 0.0f,
               float borderWidth = 0.0f,
               const glm::vec4& borderColour = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f),
               const UiFill& fill = {})
        : colour(colour), radius(radius), borderWidth(borderWidth), borderColour(borderColour),
          fill(fill) {}
    glm::vec4 colour;
    float radius;  // corner radius in pixels
    float borderWidth;
    glm::vec4 borderColour;
    UiFill fill;
};

struct UiTextStyle {
    enum class Align : std::uint8_t { Left, Centre, Right };
    enum class VAlign : std::uint8_t { Baseline, Centre, Top };
    UiTextStyle(float size = 24.0f, const glm::vec4& colour = glm::vec4(1.0f), bool bold = false,
                Align align = Align::Left, VAlign valign = VAlign::Baseline)
        : size(size), colour(colour), bold(bold), align(align), valign(valign) {}
    float size;  // pixel height of the font
    glm::vec4 colour;
    bool bold;
    Align align;
    VAlign valign;
};

struct UiFonts {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// What the interface needs that takes no GL: the font files and the icons drawn into their
/// sheet. Loaded on any thread, so that a window can load it while its context is made.
struct UiAssets {
    std::unique_ptr<IconAtlas> icons;
    std::shared_ptr<FontFace> faces[2];  // regular, bold; one stands in for the other
    std::string fontError;               // why there is no face at all
    static UiAssets load(const UiFonts& fonts = {}, const IconSet& icons = {});
    UiAssets();
    ~UiAssets();
    UiAssets(UiAssets&&) noexcept;
    UiAssets& operator=(UiAssets&&) noexcept;
};

/// An immediate 2D draw list for the interface: collect shapes between begin() and end(),
/// which draws them in order in a few GL calls. Colours are straight (not premultiplied) RGBA.
class UiRenderer {
public:
    /// Null with `error` set when the GL objects cannot be made. A missing font only disables
    /// text (see fontError()).
    /// `icons` are the ones icon() and sprites can draw.
    static std::unique_ptr<UiRenderer> create(const GlContext& context, std::string& error,
                                              const UiFonts& fonts = {}, const IconSet& icons = {});
    static std::unique_ptr<UiRenderer> create(const GlContext& context, std::string& error, UiAssets assets);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Starts a list for a framebuffer of this many pixels.
    void begin(int width, int height);
    /// Draws the list over what is in the framebuffer.
    void end();
    /// A digest of everything queued since begin(), texture uploads still due included: two
    /// frames with the same digest look the same.
    std::uint64_t digest() const;
    /// An opaque, upright rectangle queued since begin() hides the whole framebuffer: what
    /// was drawn before it (a 3D view) cannot be seen.
    bool coversScreen() const;

    void rect(const UiRect& r, const glm::vec4& colour, const UiFill& fill = {});
    void roundedRect(const UiRect& r, const UiBoxStyle& style);
    /// A soft shadow under a rounded rectangle, spreading `softness` pixels outwards.
    void shadow(const UiRect& r, float radius, float softness, const glm::vec4& colour);
    void circle(glm::vec2 centre, float radius, const glm::vec4& colour, const UiFill& fill = {},
                float borderWidth = 0.0f, const glm::vec4& borderColour = glm::vec4(0, 0, 0, 1));
    void icon(IconSet::Id icon, const UiRect& r, const glm::vec4& colour, const UiFill& fill = {});
    /// The icon that sprites call `name`, if the set has one.
    std::optional<IconSet::Id> findIcon(std::string_view name) const;

    /// Textures for images: straight RGBA, rows from the top. 0 when it fails.
    std::uint32_t createTexture(int width, int height, const std::uint8_t* rgba);
    void releaseTexture(std::uint32_t texture);
    void image(std::uint32_t texture, const UiRect& r, const glm::vec4& tint = glm::vec4(1.0f),
               const UiFill& fill = {}, const glm::vec4& uv = {0, 0, 1, 1});

    /// Text at a pen position: x is the left, centre or right edge by alignment; y is the
    /// baseline, the middle of the capitals or the top. UTF-8; '\n' starts a new line.
    void text(std::string_view utf8, glm::vec2 at, const UiTextStyle& style);
    /// Text aligned inside a rectangle and centred vertically on it.
    void text(std::string_view utf8, const UiRect& r, UiTextStyle style);
    /// Width of the widest line and the height of all lines.
    glm::vec2 measureText(std::string_view utf8, float size, bool bold = false);

    /// Nothing is drawn outside the clip rectangles pushed (they nest by intersection).
    void pushClip(const UiRect& r);
    void popClip();

    /// Shapes drawn until the matching pop are turned by `radians` (clockwise on screen) and
    /// scaled about `pivot`; pushes nest, as a parent's turn carries its children. Clip
    /// rectangles stay upright.
    void pushTransform(glm::vec2 pivot, float radians, glm::vec2 scale = glm::vec2(1.0f));
    void popTransform();
    /// Where `r` lands under the transforms pushed now (the box around it when turned).
    UiRect transformed(const UiRect& r) const;
    /// Draws what is queued so far and goes on with the same clips and transforms, so that
    /// something drawn with GL directly (the minimap's view) can sit between shapes.
    void flush();

    /// Tints for a pressed and a disabled look of any colour.
    static glm::vec4 pressed(const glm::vec4& colour);
    static glm::vec4 disabled(const glm::vec4& colour);

    const std::string& fontError() const { return fontError_; }
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex;
    struct Batch;
    struct Gl;
    struct GlProgram;
    UiRenderer();
    FontAtlas* font(float size, bool bold);
    /// The program for one kind of quad, built the first time it is asked for.
    const GlProgram* program(int kind, bool filled, std::string& error);
    void quad(const UiRect& r, glm::vec2 shapeCentre, glm::vec2 shapeHalf, const glm::vec4& uv,
              const glm::vec4& colour, const glm::vec4& border, const glm::vec4& shape,
              const UiFill& fill, std::uint32_t texture);

    std::unique_ptr<Gl> gl_;
    std::unique_ptr<IconAtlas> icons_;
    std::shared_ptr<FontFace> faces_[2];
    static constexpr std::size_t kMaxAtlases = 24;
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases_;
    std::vector<std::unique_ptr<FontAtlas>> retired_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<UiRect> clips_;
    std::vector<glm::mat3> transforms_;  // composed, screen pixels
    glm::ivec2 screen_{0};
    std::string fontError_;
    int drawCalls_ = 0;
};

}  // namespace cb
