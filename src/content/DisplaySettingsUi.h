#pragma once
#include <functional>

#include "content/UiBuilder.h"

namespace cb {
class DisplaySettingsPanel;
}

namespace cb::ui {

using ButtonSound = std::function<void(Button&)>;

/// The Graphics page's rows (frame rate, resolution, shadows, view distance) and the
/// Accessibility page's (interface size, colour-blind safe colours, steady camera, sound
/// captions), laid out from `top` of `page` (720 wide), bound to `panel`. `sound` binds a
/// button's click sound, as the screen around it does.
void graphicsRows(UiBuilder& b, GameObject& page, float top, DisplaySettingsPanel& panel, const ButtonSound& sound);
void accessibilityRows(UiBuilder& b, GameObject& page, float top, DisplaySettingsPanel& panel,
                       const ButtonSound& sound);

/// The same two pages as cards over a shade that their DONE buttons close, both inactive,
/// for a panel without tabs (the pause panel); and the two buttons that open them, side by
/// side at `at` of `card`.
struct DisplaySettingsCards {
    GameObject* graphics = nullptr;
    GameObject* accessibility = nullptr;
};
DisplaySettingsCards displaySettingsCards(UiBuilder& b, GameObject& parent, const ButtonSound& sound);
void displaySettingsButtons(UiBuilder& b, GameObject& card, glm::vec2 at, const DisplaySettingsCards& cards,
                            const ButtonSound& sound);

}  // namespace cb::ui
