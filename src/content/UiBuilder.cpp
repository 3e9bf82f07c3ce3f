/*
 * Creates interface objects under a given parent and returns a reference to the new object or its
 * main component, for the caller to bind or adjust. Most of the methods start from node(), which
 * makes the object and places its rectangle, and then add what is drawn or pressed. Composite
 * controls reuse the simpler methods, so the icon and label of a button are child objects of it.
 */
#include "content/UiBuilder.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/InterfaceScaler.h"

namespace cb::ui {

// Anchors are fractions of the parent with y running downwards, so Top has y = 0 and BottomRight
// is (1, 1).
glm::vec2 anchorPoint(Anchor a) {
    switch (a) {
        case Anchor::TopLeft: return {0, 0};
        case Anchor::Top: return {0.5f, 0};
        case Anchor::TopRight: return {1, 0};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::BottomLeft: return {0, 1};
        case Anchor::Bottom: return {0.5f, 1};
        case Anchor::BottomRight: return {1, 1};
    }
    // Reached only by a value outside the listed anchors, which then counts as Center.
    return {0.5f, 0.5f};
}

GameObject& UiBuilder::canvas(const std::string& name, int sortOrder) {
    GameObject& o = world_.createObject(name);
    o.addComponent<Canvas>().sortOrder = sortOrder;
    // What sits on the canvas, or on a screen or panel stretched over it, follows the
    // player's interface size.
    o.addComponent<InterfaceScaler>();
    return o;
}

GameObject& UiBuilder::node(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size) {
    GameObject& o = world_.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchorPoint(a), offset, size);
    return o;
}

GameObject& UiBuilder::group(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size) {
    return node(parent, name, a, offset, size);
}

// Takes no anchor or size, unlike node(): the object stretches over its parent and carries its own
// scaler for what is placed on it.
GameObject& UiBuilder::fill(GameObject& parent, const std::string& name) {
    GameObject& o = world_.createObject(name, &parent);
    o.addComponent<RectTransform>().stretch();
    o.addComponent<InterfaceScaler>();
    return o;
}

GameObject& UiBuilder::modal(GameObject& parent, const std::string& name, Color shade) {
    GameObject& o = fill(parent, name);
    // The Image is added directly because image() would turn raycastTarget off.
    auto& img = o.addComponent<Image>();
    img.color = shade;
    img.shape = Image::Shape::Rect;
    return o;
}

Image& UiBuilder::panel(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size,
                        Color color, float radius) {
    auto& img = node(parent, name, a, offset, size).addComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.shadow = true;
    return img;
}

Image& UiBuilder::image(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size,
                        Color color, const std::string& sprite) {
    auto& img = node(parent, name, a, offset, size).addComponent<Image>();
    img.color = color;
    img.sprite = sprite;
    // With this off a press goes to what lies underneath, which lets icons and slider fills cover
    // the control they belong to.
    img.raycastTarget = false;
    return img;
}

// Leaves raycastTarget at its default, unlike image(); button() and inputField() turn it off on
// the text they add.
Text& UiBuilder::text(GameObject& parent, const std::string& name, const std::string& content, Anchor a,
                      glm::vec2 offset, glm::vec2 size, float fontSize, Color color, Text::Align align, bool bold) {
    auto& t = node(parent, name, a, offset, size).addComponent<Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    t.bold = bold;
    return t;
}

Button& UiBuilder::button(GameObject& parent, const std::string& name, const std::string& label, Anchor a,
                          glm::vec2 offset, glm::vec2 size, Color color, const std::string& icon, float fontSize) {
    GameObject& o = node(parent, name, a, offset, size);
    auto& img = o.addComponent<Image>();
    img.color = color;
    // Up to a height of 44 the ends are full half circles; taller buttons keep a radius of 22.
    img.cornerRadius = std::min(size.y * 0.5f, 22.0f);
    img.shadow = true;
    auto& b = o.addComponent<Button>();
    // The weighted brightness of the face decides the ink, and the flag means dark ink, not a dark
    // face: white gives 1.0 and gets dark text, pure red gives 0.3 and gets light text.
    const bool dark = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f > 0.62f;
    const Color ink = dark ? Style::textDark() : Style::textLight();
    float textLeft = 0;
    if (!icon.empty()) {
        // At a height of 100 the icon is 62 wide after a gap of 20, so textLeft becomes 82.
        // Without a label the icon is centred and nothing is reserved.
        const float s = size.y * 0.62f;
        const bool alone = label.empty();
        image(o, "Icon", alone ? Anchor::Center : Anchor::Left, {alone ? 0.0f : size.y * 0.2f, 0}, {s, s}, ink, icon);
        textLeft = alone ? 0 : s + size.y * 0.2f;
    }
    if (!label.empty()) {
        // The label is centred in the space the icon leaves. On a button of 300 by 100 with an
        // icon it moves 41 to the right and is 300 - 82 - 16 = 202 wide, which keeps 8 free on
        // each side.
        auto& t = text(o, "Label", label, Anchor::Center, {textLeft * 0.5f, 0}, {size.x - textLeft - 16, size.y},
                       fontSize, ink, Text::Align::Center, true);
        t.raycastTarget = false;
    }
    return b;
}

Button& UiBuilder::iconButton(GameObject& parent, const std::string& name, const std::string& icon, Anchor a,
                              glm::vec2 offset, float d, Color color) {
    GameObject& o = node(parent, name, a, offset, {d, d});
    auto& img = o.addComponent<Image>();
    img.color = color;
    img.shape = Image::Shape::Circle;
    img.shadow = true;
    auto& b = o.addComponent<Button>();
    image(o, "Icon", Anchor::Center, {0, 0}, {d * 0.56f, d * 0.56f}, Style::textLight(), icon);
    return b;
}

// The button itself is transparent and has no label; what shows is one of two panels of the same
// size lying on it. Both are handed back through selected and unselected so that the caller can
// switch them, and the option starts out unselected.
Button& UiBuilder::radioOption(GameObject& parent, const std::string& name, const std::string& label, Anchor a,
                               glm::vec2 offset, Ref<GameObject>& selected, Ref<GameObject>& unselected,
                               glm::vec2 size) {
    Button& btn = button(parent, name, "", a, offset, size, Color::clear());
    const glm::vec2 labelSize{size.x - 10, size.y};
    // A height of 50 gives a font size of 23; from about 57 upwards it stays at 26.
    const float font = std::min(26.0f, size.y * 0.46f);
    Image& sel = panel(btn.gameObject(), "Selected", Anchor::Center, {0, 0}, size, Style::good(), 16);
    sel.raycastTarget = false;
    text(sel.gameObject(), "Label", label, Anchor::Center, {0, 0}, labelSize, font, Style::textLight(),
         Text::Align::Center, true);
    Image& un = panel(btn.gameObject(), "Unselected", Anchor::Center, {0, 0}, size, Color::bytes(210, 214, 222), 16);
    un.raycastTarget = false;
    text(un.gameObject(), "Label", label, Anchor::Center, {0, 0}, labelSize, font, Style::textDark());
    selected = &sel.gameObject();
    unselected = &un.gameObject();
    sel.gameObject().setActive(false);
    return btn;
}

Slider& UiBuilder::slider(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size) {
    GameObject& o = node(parent, name, a, offset, size);
    auto& track = o.addComponent<Image>();
    // A grey that shows on the light cards and on the dark panels alike.
    track.color = Color::bytes(120, 132, 156, 120);
    track.cornerRadius = size.y * 0.5f;
    // The fill is made as large as the track and set to fill horizontally, then given to the
    // slider as its fillRect. The local name hides the fill() method for the rest of this
    // function.
    auto& fill = image(o, "Fill", Anchor::Left, {0, 0}, size, Style::accent());
    fill.fill = Image::Fill::Horizontal;
    fill.cornerRadius = size.y * 0.5f;
    auto& slider = o.addComponent<Slider>();
    slider.fillRect = &fill;
    return slider;
}

InputField& UiBuilder::inputField(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset,
                                  glm::vec2 size, const std::string& placeholder) {
    GameObject& o = node(parent, name, a, offset, size);
    auto& img = o.addComponent<Image>();
    // White with an edge, so that the field reads as a place to type on a light card.
    img.color = Color::white();
    img.borderColor = Color::bytes(150, 160, 178);
    img.borderWidth = 2;
    img.cornerRadius = 12;
    auto& f = o.addComponent<InputField>();
    f.placeholder = placeholder;
    // The text is centred but 24 narrower than the field, so left-aligned words begin 12 in from
    // the edge.
    auto& t = text(o, "Text", "", Anchor::Center, {0, 0}, {size.x - 24, size.y}, 28, Style::textDark(),
                   Text::Align::Left);
    t.raycastTarget = false;
    return f;
}

}  // namespace cb::ui
