#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cb::ui {

/// The game's interface style in one place: colours and sizes every screen shares.
struct Style {
    static Color panel() { return Color::bytes(24, 34, 56, 235); }
    static Color panelLight() { return Color::bytes(244, 246, 250, 255); }
    static Color accent() { return Color::bytes(255, 184, 28); }
    static Color good() { return Color::bytes(46, 204, 113); }
    static Color bad() { return Color::bytes(231, 76, 60); }
    static Color info() { return Color::bytes(52, 152, 219); }
    static Color shade() { return Color::bytes(0, 0, 0, 150); }
    static Color textDark() { return Color::bytes(30, 36, 48); }
    static Color textLight() { return Color::white(); }
};

/// Where a rectangle sits in its parent: one of nine anchors, an offset from that anchor
/// (x right, y down, in reference units) and a size.
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
glm::vec2 anchorPoint(Anchor a);

/// Builds interface objects under a parent. Every object gets a RectTransform.
class UiBuilder {
public:
    explicit UiBuilder(World& world) : world_(world) {}

    GameObject& canvas(const std::string& name, int sortOrder = 0);
    /// An empty container placed like any rectangle.
    GameObject& group(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size);
    /// A container stretched over its parent (a screen or a module).
    GameObject& fill(GameObject& parent, const std::string& name);
    /// A full-screen shade that blocks what is beneath, for modal panels.
    GameObject& modal(GameObject& parent, const std::string& name, Color shade = Style::shade());
    Image& panel(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size,
                 Color color = Style::panel(), float radius = 22);
    Image& image(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size,
                 Color color, const std::string& sprite = "");
    Text& text(GameObject& parent, const std::string& name, const std::string& content, Anchor a,
               glm::vec2 offset, glm::vec2 size, float fontSize = 28, Color color = Style::textLight(),
               Text::Align align = Text::Align::Center, bool bold = false);
    /// A rounded button with an optional icon and label.
    Button& button(GameObject& parent, const std::string& name, const std::string& label, Anchor a,
                   glm::vec2 offset, glm::vec2 size, Color color = Style::accent(),
                   const std::string& icon = "", float fontSize = 26);
    /// A round icon button.
    Button& iconButton(GameObject& parent, const std::string& name, const std::string& icon, Anchor a,
                       glm::vec2 offset, float diameter, Color color = Style::panel());
    Slider& slider(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size);
    /// One option of a radio pair: a button with a selected and an unselected look, handed
    /// back through the two refs (the selected look starts hidden). The caller binds it.
    Button& radioOption(GameObject& parent, const std::string& name, const std::string& label, Anchor a,
                        glm::vec2 offset, Ref<GameObject>& selected, Ref<GameObject>& unselected,
                        glm::vec2 size = {180, 56});
    InputField& inputField(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset,
                           glm::vec2 size, const std::string& placeholder);

private:
    GameObject& node(GameObject& parent, const std::string& name, Anchor a, glm::vec2 offset, glm::vec2 size);
    World& world_;
};

}  // namespace cb::ui
