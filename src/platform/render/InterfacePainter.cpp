/*
 * Walks the canvases of a world and turns each active object into draw calls on the UI renderer.
 * For every object it works out a pixel rectangle, pushes any turn or scale, draws the control's
 * own look or its image, then text and minimap, then the children, and last the slider knob and
 * focus outline. A small context passed down the walk carries whether a control above is disabled.
 * The per-frame members are set when queuing starts and the drawing methods rely on them, so those
 * methods work only from within that walk.
 */
#include "platform/render/InterfacePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetPaint.h"

namespace cb {

namespace {

const glm::vec4 kFocus{1.0f, 0.8f, 0.15f, 1.0f};
const glm::vec4 kRoute{0.2f, 0.62f, 1.0f, 0.95f};

glm::vec4 vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The amount is dropped when the image has no fill mode, which is why image() has to force one for
// sliders.
UiFill fillOf(const Image& img, float amount) {
    switch (img.fill) {
        case Image::Fill::Horizontal: return {UiFill::Mode::Horizontal, amount};
        case Image::Fill::Vertical: return {UiFill::Mode::Vertical, amount};
        case Image::Fill::Radial: return {UiFill::Mode::Radial, amount};
        case Image::Fill::None: break;
    }
    return {};
}

// The colour a control shows for its state; graphics under a disabled control grey out too.
glm::vec4 look(const GameObject& o, glm::vec4 c, bool disabledAbove) {
    // An object with its own Selectable goes by that state alone; disabledAbove counts only for
    // objects without one.
    if (auto* s = o.getComponent<Selectable>()) {
        if (!s->interactable) return UiRenderer::disabled(c);
        if (s->pressed) return UiRenderer::pressed(c);
        return c;
    }
    return disabledAbove ? UiRenderer::disabled(c) : c;
}

UiRect square(const UiRect& r) {
    // The largest centred square: a 100 by 40 rectangle gives a 40 by 40 square starting 30 from
    // the left.
    float s = std::min(r.w, r.h);
    return {r.x + (r.w - s) * 0.5f, r.y + (r.h - s) * 0.5f, s, s};
}

// Breaks text at spaces so that each line fits `width`; a word longer than the width keeps
// a line of its own.
std::string wrap(UiRenderer& ui, const std::string& text, float width, float size, bool bold) {
    // A width of zero or less turns wrapping off instead of breaking after each word.
    if (width <= 0.0f || ui.measureText(text, size, bold).x <= width) return text;
    std::string out, line;
    std::size_t start = 0;
    auto flush = [&] {
        // The break goes in front of a line once there is output, so the last line gets none after
        // it.
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    // The test is <= so that text ending in a newline still gets a pass for the empty last line,
    // which keeps that newline in the result.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // If "one two" fits but "one two three" does not, "one two" is written out and "three"
        // starts the next line. The check for an empty line lets an overlong word through.
        if (!line.empty() && ui.measureText(candidate, size, bold).x > width) {
            flush();
            line = word;
        } else {
            line = candidate;
        }
        // A newline in the text ends the line even when there is room left.
        if (end < text.size() && text[end] == '\n') flush();
        start = end + 1;
    }
    flush();
    return out;
}

float sliderFraction(const Slider& s) {
    float span = s.maxValue - s.minValue;
    // Dividing by the signed span also handles reversed limits: from 10 to 0, a value of 2.5 gives
    // -7.5 / -10 = 0.75. An empty range counts as 0.
    return span != 0.0f ? std::clamp((s.value() - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// The painter's drawing, as a control that draws itself sees it.
class InterfacePainter::Paint : public WidgetPaint {
public:
    Paint(UiRenderer& ui, float scale) : ui_(ui), scale_(scale) {}
    float scale() const override { return scale_; }
    void shadow(const Rect& r, float radius, float softness, const glm::vec4& colour) override {
        ui_.shadow(px(r), radius, softness, colour);
    }
    void circle(glm::vec2 centre, float radius, const glm::vec4& colour) override { ui_.circle(centre, radius, colour); }
    void icon(std::string_view name, const Rect& r, const glm::vec4& colour) override {
        // A name with no icon draws nothing here, unlike image(), which marks the spot with a
        // ring.
        if (auto icon = ui_.findIcon(name)) ui_.icon(*icon, px(r), colour);
    }
    void pushTransform(glm::vec2 pivot, float radians) override { ui_.pushTransform(pivot, radians); }
    void popTransform() override { ui_.popTransform(); }
    glm::vec4 pressed(const glm::vec4& c) const override { return UiRenderer::pressed(c); }
    glm::vec4 disabled(const glm::vec4& c) const override { return UiRenderer::disabled(c); }
    glm::vec4 accent() const override { return kFocus; }

private:
    // Changes the type only. node() hands the control a rectangle already in pixels, so scaling
    // here would apply the scale twice.
    static UiRect px(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
    UiRenderer& ui_;
    float scale_;
};

UiRect InterfacePainter::rectOf(const GameObject& o) const {
    // A RectTransform takes precedence over a Canvas on the same object; with neither, the object
    // gets a default rectangle.
    auto* rt = o.getComponent<RectTransform>();
    Rect r;
    if (rt)
        r = rt->canvasRect();
    else if (auto* c = o.getComponent<Canvas>())
        r = c->rect();
    else
        return {};
    return {r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
}

void InterfacePainter::paint(World& world, glm::ivec2 sizePx, float scale, double seconds,
                             const MinimapView& minimapView) {
    queue(world, sizePx, scale, seconds, minimapView);
    ui_.end();
}

void InterfacePainter::queue(World& world, glm::ivec2 sizePx, float scale, double seconds,
                             const MinimapView& minimapView) {
    world_ = &world;
    size_ = sizePx;
    // Never zero or negative, because text() divides by it.
    scale_ = scale > 0.0f ? scale : 1.0f;
    seconds_ = seconds;
    // Borrowed from the caller for the length of the walk and cleared afterwards, so no pointer to
    // a finished call's argument remains.
    minimapView_ = &minimapView;
    ui_.begin(size_.x, size_.y);
    // Each canvas starts with a fresh context, so a canvas nested under a disabled control does
    // not inherit the greyed look.
    for (Canvas* c : UiSystem::canvases(world)) node(c->gameObject(), {});
    minimapView_ = nullptr;
}

void InterfacePainter::node(GameObject& o, Context ctx) {
    // Skips the whole subtree, as the children are reached only through this call.
    if (!o.activeInHierarchy()) return;
    const UiRect r = rectOf(o);
    // A turned or scaled object (a spinner, a punch) carries its children with it.
    const bool transformed = pushTransform(o, r);
    // A control that paints itself replaces only the image; if its paint() returns false the image
    // is drawn as usual. Text and children follow in both cases.
    auto* own = o.getComponent<Selectable>();
    Paint paint(ui_, scale_);
    if (!own || !own->isActiveAndEnabled() || !own->paint(paint, {r.x, r.y, r.w, r.h}, ctx.disabled))
        image(o, r, ctx);
    text(o, r, ctx);
    if (auto* m = o.getComponent<Minimap>(); m && m->isActiveAndEnabled()) minimap(*m, r);

    // The object itself was drawn with ctx; its own disabled state applies to its children. Once
    // set, the flag stays set all the way down.
    Context inner = ctx;
    if (auto* s = o.getComponent<Selectable>()) inner.disabled = ctx.disabled || !s->interactable;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& ch = o.child(static_cast<long long>(i));
        if (!ch.getComponent<Canvas>()) node(ch, inner);  // a canvas inside draws in its own order
    }

    // Drawn after the children, so that the knob lies over the fill image, which is normally one
    // of them.
    if (o.getComponent<Slider>()) sliderKnob(o, r, ctx);
    if (auto* s = o.getComponent<Selectable>(); s && s->focused && s->operable()) focusOutline(*s, r);
    // Popped only if this object pushed, and after everything it carries, to keep the renderer's
    // stack balanced.
    if (transformed) ui_.popTransform();
}

bool InterfacePainter::pushTransform(const GameObject& o, const UiRect& r) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) return false;
    const Transform& t = o.transform();
    // The next expression extracts the z angle from the quaternion; for a pure z turn of 90
    // degrees, w and z are both about 0.707 and it gives atan2(1, 0).
    const glm::quat& q = t.localRotation;
    // The turn about the screen's normal; a positive angle is counter-clockwise, as a
    // transform's z angle reads, which on a y-down screen is a negative one.
    const float z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    // Close to no turn and a scale of 1, nothing is pushed, and the false result tells node() not
    // to pop.
    const glm::vec2 scale{t.localScale.x, t.localScale.y};
    if (std::abs(z) < 1e-4f && std::abs(scale.x - 1.0f) < 1e-4f && std::abs(scale.y - 1.0f) < 1e-4f)
        return false;
    // The pivot is a fraction of the rectangle: 0.5 across one that is 40 wide and starts at 100
    // lies at 120.
    const glm::vec2 pivot{r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
    ui_.pushTransform(pivot, -z, scale);
    return true;
}

void InterfacePainter::image(GameObject& o, const UiRect& r, const Context& ctx) {
    auto* img = o.getComponent<Image>();
    if (!img || !img->isActiveAndEnabled() || r.w <= 0.0f || r.h <= 0.0f) return;
    float amount = img->fillAmount();
    UiFill::Mode forced = UiFill::Mode::None;
    // A slider's fill follows its value, whatever the image was left at.
    if (GameObject* p = o.parent()) {
        // Only a direct child of the slider that is also its fillRect follows the value; an image
        // nested deeper keeps its own amount.
        if (auto* sl = p->getComponent<Slider>(); sl && sl->fillRect.get() == img) {
            amount = sliderFraction(*sl);
            // Without a fill mode the amount would have no effect and the bar would stay full.
            if (img->fill == Image::Fill::None) forced = UiFill::Mode::Horizontal;
        }
    }
    UiFill fill = fillOf(*img, amount);
    if (forced != UiFill::Mode::None) fill = {forced, amount};
    glm::vec4 colour = look(o, vec(img->color), ctx.disabled);
    const float radius = img->shape == Image::Shape::Circle ? std::min(r.w, r.h) * 0.5f
                         : img->shape == Image::Shape::Rounded ? img->cornerRadius * scale_
                                                               : 0.0f;
    // A sprite takes the place of the shape, so the shadow, border and corner radius below do not
    // apply to it.
    if (!img->sprite.empty()) {
        if (auto icon = ui_.findIcon(img->sprite))
            ui_.icon(*icon, square(r), colour, fill);
        else  // a picture we cannot draw: a ring marks the spot without claiming to be it
            ui_.circle(square(r).centre(), std::min(r.w, r.h) * 0.42f, glm::vec4(0.0f), {},
                       std::min(r.w, r.h) * 0.1f, colour);
        return;
    }
    // Comes before the shape so it lies beneath it, and its strength follows the image's alpha, so
    // a fading panel does not leave a dark shadow behind.
    if (img->shadow && colour.a > 0.05f) {
        UiRect s{r.x, r.y + 3.0f * scale_, r.w, r.h};
        ui_.shadow(s, radius, 9.0f * scale_, {0.0f, 0.0f, 0.0f, 0.32f * colour.a});
    }
    const float border = img->borderWidth * scale_;
    const glm::vec4 borderColour = look(o, vec(img->borderColor), ctx.disabled);
    // Invisible shapes (hit areas, empty frames) cost the software rasteriser all the same.
    if (colour.a < 0.004f && (border <= 0.0f || borderColour.a < 0.004f)) return;
    if (img->shape == Image::Shape::Circle)
        ui_.circle(r.centre(), radius, colour, fill, border, borderColour);
    else
        ui_.roundedRect(r, UiBoxStyle{colour, radius, border, borderColour, fill});
}

void InterfacePainter::text(GameObject& o, const UiRect& r, const Context& ctx) {
    auto* t = o.getComponent<Text>();
    // A Text directly under an InputField shows the field's content instead of its own string.
    auto* field = o.parent() ? o.parent()->getComponent<InputField>() : nullptr;
    if (field && !field->isActiveAndEnabled()) field = nullptr;
    if (!t) {
        // A field with no text child of its own writes into its own rectangle.
        field = o.getComponent<InputField>();
        if (!field || !field->isActiveAndEnabled()) return;
        // If the field has a Text child, that child draws the content when the walk reaches it;
        // drawing here as well would show it twice.
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (o.child(static_cast<long long>(i)).getComponent<Text>()) return;
    } else if (!t->isActiveAndEnabled()) {
        return;
    }
    std::string content = t ? t->text : std::string();
    glm::vec4 colour = t ? vec(t->color) : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    // The fallback size is 45% of the height, so the scale cancels out: a field 40 pixels high
    // gets 18-pixel text.
    float size = (t ? t->fontSize : r.h / scale_ * 0.45f) * scale_;
    bool bold = t && t->bold;
    UiTextStyle::Align align = UiTextStyle::Align::Left;
    UiRect box = r;
    if (t) {
        align = t->align == Text::Align::Center ? UiTextStyle::Align::Centre
                : t->align == Text::Align::Right ? UiTextStyle::Align::Right
                                                 : UiTextStyle::Align::Left;
    } else {
        // Text drawn straight into the field's rectangle is inset by 12 units on each side.
        box = {r.x + 12.0f * scale_, r.y, r.w - 24.0f * scale_, r.h};
    }
    if (field) {
        content = field->text();
        // The placeholder disappears as soon as editing starts, even before a character is typed.
        if (content.empty() && !field->editing()) {
            content = field->placeholder;
            colour.a *= 0.45f;
        }
    }
    if (ctx.disabled) colour = UiRenderer::disabled(colour);
    // Field text stays unwrapped, because the caret below is placed by the width of the typed text
    // from a single starting point.
    if (!field) content = wrap(ui_, content, box.w, size, bold);
    if (!content.empty()) {
        if (t && t->shadow)
            ui_.text(content, UiRect{box.x + 2.0f * scale_, box.y + 2.0f * scale_, box.w, box.h},
                     UiTextStyle{size, {0.0f, 0.0f, 0.0f, 0.45f * colour.a}, bold, align});
        ui_.text(content, box, UiTextStyle{size, colour, bold, align});
    }
    // The caret shows for the first 0.55 of each second.
    if (field && field->editing() && std::fmod(seconds_, 1.0) < 0.55) {
        // Measures the typed text rather than content, which may have held a placeholder.
        const std::string typed = field->text();
        float w = typed.empty() ? 0.0f : ui_.measureText(typed, size, bold).x;
        // With typed text 50 wide, the caret stands 50 from a left-aligned box's edge, 25 right of
        // centre when centred, and at the right edge when right-aligned.
        float x = align == UiTextStyle::Align::Centre ? box.centre().x + w * 0.5f
                  : align == UiTextStyle::Align::Right ? box.x + box.w
                                                       : box.x + w;
        float h = size * 1.1f;
        // Full alpha keeps the caret visible when the text colour is faint, and its width is at
        // least one pixel at small scales.
        ui_.rect({x + 1.0f, box.centre().y - h * 0.5f, std::max(2.0f * scale_, 1.0f), h},
                 {colour.r, colour.g, colour.b, 1.0f});
    }
}

void InterfacePainter::sliderKnob(GameObject& o, const UiRect& r, const Context& ctx) {
    // Dereferenced without a check, so the caller must know the object has a Slider, as node()
    // does.
    auto& s = *o.getComponent<Slider>();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const float t = sliderFraction(s);
    const Image* fill = s.fillRect.get();
    // With a visible fill image, image() has already drawn the bar; otherwise the bar is drawn
    // here, up to the same fraction.
    const bool hasFill = fill && fill->gameObject().activeInHierarchy();
    glm::vec4 accent = look(o, kFocus, ctx.disabled);
    if (!hasFill)
        ui_.roundedRect(r, UiBoxStyle{accent, r.h * 0.5f, 0.0f, glm::vec4(0.0f),
                                      UiFill{UiFill::Mode::Horizontal, t}});
    // This is a radius, not a diameter: a track 20 pixels high at scale 1 gets 17, and a thin
    // track still gets 10.
    const float knob = std::max(r.h * 0.85f, 10.0f * scale_);
    const glm::vec2 at{r.x + r.w * t, r.centre().y};
    glm::vec4 white = look(o, {1.0f, 1.0f, 1.0f, 1.0f}, ctx.disabled);
    ui_.shadow({at.x - knob, at.y - knob + 2.0f * scale_, knob * 2.0f, knob * 2.0f}, knob,
               5.0f * scale_, {0.0f, 0.0f, 0.0f, 0.35f});
    ui_.circle(at, knob, white, {}, 2.0f * scale_, accent);
}

void InterfacePainter::focusOutline(const Selectable& s, const UiRect& r) {
    float radius = 6.0f * scale_;
    if (auto* img = s.gameObject().getComponent<Image>())
        radius = img->shape == Image::Shape::Circle ? std::min(r.w, r.h) * 0.5f
                 : img->shape == Image::Shape::Rounded ? img->cornerRadius * scale_
                                                       : 0.0f;
    // The outline sits this far outside the control, and its corner radius grows by the same
    // amount so the curves stay parallel: corners of 8 get an outline of 12 at scale 1.
    const float pad = 4.0f * scale_;
    UiRect o{r.x - pad, r.y - pad, r.w + pad * 2.0f, r.h + pad * 2.0f};
    ui_.roundedRect(o, UiBoxStyle{glm::vec4(0.0f), radius + pad, 3.0f * scale_, kFocus});
}

void InterfacePainter::minimap(const Minimap& m, const UiRect& r) {
    if (!minimapView_ || !*minimapView_ || r.w < 2.0f || r.h < 2.0f) return;
    // The view is drawn with GL where the rectangle shows (scaled with its parents); the
    // markers after it go through the same transforms as the rectangle.
    const UiRect shown = ui_.transformed(r);
    // Submits what is queued so far, so that the map view lands on top of what lies behind it and
    // the markers queued later land on top of the map.
    ui_.flush();
    std::optional<glm::mat4> vp = (*minimapView_)(m, shown);
    if (!vp) return;
    // Maps clip space to the rectangle and flips y: in a 200 by 100 rectangle at the origin, (0.5,
    // 0.5) lands at (150, 25). A w of zero is replaced by 1 to avoid dividing by it.
    auto toMap = [&](glm::vec3 p) {
        glm::vec4 clip = *vp * glm::vec4(p, 1.0f);
        glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
        return glm::vec2{r.x + (ndc.x * 0.5f + 0.5f) * r.w, r.y + (0.5f - ndc.y * 0.5f) * r.h};
    };
    // Keeps route and markers inside the map. The early returns all lie above this line, so the
    // pop at the end is always reached.
    ui_.pushClip(r);
    const float dot = 2.6f * scale_;
    // The route and the bus carry a dark edge, so they stand out on white snow as on asphalt.
    const glm::vec4 edge{0.04f, 0.07f, 0.14f, 0.85f};
    if (m.routeArrows) {
        // Chevrons pointing the way, on dark dots: the way reads by shape, not colour alone.
        const float arrow = 13.0f * scale_;
        const float spacing = arrow * 1.5f;
        const std::optional<IconSet::Id> chevron = ui_.findIcon("arrow-right");
        // Both carry over between segments, so the spacing stays even around corners. At scale 1
        // the spacing is 19.5: a first segment of 30 has arrows at 0 and 19.5, and the next one
        // falls at 39, which is 9 into the second segment.
        float nextArrow = 0, travelled = 0;  // along the route, in pixels
        // Route points are flat, their y being the world's z. Starting at 1 means a route of fewer
        // than two points draws nothing.
        for (std::size_t i = 1; i < m.route.size(); ++i) {
            glm::vec2 a = toMap({m.route[i - 1].x, 0.0f, m.route[i - 1].y});
            glm::vec2 b = toMap({m.route[i].x, 0.0f, m.route[i].y});
            const float len = glm::length(b - a);
            if (len > 4000.0f * dot) {  // off the map by far
                travelled += len;
                // Moves the next arrow past the skipped length; otherwise the following segment
                // would draw every arrow missed on the way.
                nextArrow = travelled;
                continue;
            }
            // Points that nearly coincide have no usable direction, and dividing by their distance
            // could divide by zero.
            const glm::vec2 dir = len > 1e-3f ? (b - a) / len : glm::vec2(1, 0);
            for (; nextArrow <= travelled + len; nextArrow += spacing) {
                const glm::vec2 p = a + dir * (nextArrow - travelled);
                ui_.circle(p, arrow * 0.55f, edge);
                // The direction is already in y-down pixels, so its angle needs no sign change,
                // unlike the one in pushTransform().
                ui_.pushTransform(p, std::atan2(dir.y, dir.x));
                if (chevron) ui_.icon(*chevron, {p.x - arrow * 0.4f, p.y - arrow * 0.4f, arrow * 0.8f, arrow * 0.8f}, kRoute);
                ui_.popTransform();
            }
            travelled += len;
        }
    }
    // The first pass lays the wider dark dots for the whole route and the second the coloured
    // ones, so no segment's edge covers its neighbour's colour where they meet.
    for (int pass = 0; pass < 2 && !m.routeArrows; ++pass)
        for (std::size_t i = 1; i < m.route.size(); ++i) {
            glm::vec2 a = toMap({m.route[i - 1].x, 0.0f, m.route[i - 1].y});
            glm::vec2 b = toMap({m.route[i].x, 0.0f, m.route[i].y});
            float len = glm::length(b - a);
            // Dots sit about 1.2 radii apart and overlap into a line: 100 pixels at scale 1 give
            // 100 / 3.12, so 32 steps and 33 dots.
            int steps = std::max(1, int(len / (dot * 1.2f)));
            if (steps > 4000) continue;  // off the map by far
            for (int k = 0; k <= steps; ++k)
                ui_.circle(glm::mix(a, b, float(k) / float(steps)), pass == 0 ? dot + 1.6f * scale_ : dot,
                           pass == 0 ? edge : kRoute);
        }
    world_->forEachComponentOf<MinimapMarker>([&](MinimapMarker& marker) {
        MinimapMarker* mk = &marker;
        GameObject& o = marker.gameObject();
        if (!mk->shown || !mk->isActiveAndEnabled()) return;
        glm::vec2 p = toMap(o.transform().position());
        const glm::vec4 c = vec(mk->color);
        // A marker with a known icon gets it on a dark disc; any other name falls back to a
        // white-rimmed dot in the marker's colour.
        if (auto icon = ui_.findIcon(mk->icon)) {
            float s = 20.0f * scale_;
            ui_.circle(p, s * 0.7f, {0.1f, 0.1f, 0.12f, 0.75f});
            ui_.icon(*icon, {p.x - s * 0.5f, p.y - s * 0.5f, s, s}, c);
        } else {
            ui_.circle(p, 7.0f * scale_, c, {}, 2.0f * scale_, {1.0f, 1.0f, 1.0f, 1.0f});
        }
    });
    // Drawn after the markers, so the target stays visible where they overlap.
    if (GameObject* target = m.target.get()) {
        glm::vec2 p = toMap(target->transform().position());
        ui_.circle(p, 10.5f * scale_, edge);
        ui_.circle(p, 8.0f * scale_, {0.15f, 0.45f, 1.0f, 1.0f}, {}, 2.5f * scale_, {1.0f, 1.0f, 1.0f, 1.0f});
        // This small dot sits 10 units above the centre whichever way the target faces.
        ui_.circle({p.x, p.y - 10.0f * scale_}, 3.0f * scale_, {1.0f, 1.0f, 1.0f, 1.0f});
    }
    ui_.popClip();
}

}  // namespace cb
