/*
 * Builds the graphics and accessibility cards and the two buttons that open them. Each card is a
 * hidden modal with its own DisplaySettingsPanel; the row builders create the controls, bind their
 * clicks to that panel's handlers by name, and hand the panel the widgets it needs to show the
 * current choice. No setting is read or written here: that is left to the panel. The cards have to
 * exist before displaySettingsButtons() runs, since its buttons are bound straight to them.
 */
#include "content/DisplaySettingsUi.h"

#include <string>
#include <vector>

#include "shell/DisplaySettings.h"
#include "shell/DisplaySettingsPanel.h"

namespace cb::ui {

namespace {

// Sizes in canvas units. Options 50 high on a step of 64 leave 14 between rows; a taller option
// needs a larger step.
constexpr glm::vec2 kCard{860, 520};
constexpr glm::vec2 kOption{112, 50};
constexpr float kRowStep = 64;

struct Choice {
    const char* label;
    int value;
};

// The label's object is called name + "Label", while the options are name + index, so the row's
// name must be unique on its page.
void rowLabel(UiBuilder& b, GameObject& page, const std::string& name, const std::string& text, float y) {
    b.text(page, name + "Label", text, Anchor::Top, {-250, y}, {210, 44}, 22, Style::textDark(), Text::Align::Left, true);
}

// A row of choices: pressing one writes it and shows it as chosen.
void choiceRow(UiBuilder& b, GameObject& page, DisplaySettingsPanel& panel, DisplaySettingsPanel::Row row,
               const std::string& name, const std::string& label, float y, const std::vector<Choice>& choices,
               const char* handler, const ButtonSound& sound) {
    rowLabel(b, page, name, label, y);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        DisplaySettingsPanel::Option o;
        o.value = choices[i].value;
        // Options start at x = -80 and advance by 120, so 112-wide buttons keep a gap of 8. Four
        // choices land at -80, 40, 160 and 280; a fifth would be at 400, too near the edge of a
        // card that reaches 430 either side of its middle.
        Button& btn = b.radioOption(page, name + std::to_string(i), choices[i].label, Anchor::Top,
                                    {-80.0f + 120.0f * float(i), y}, o.selected, o.unselected, kOption);
        sound(btn);
        // The handler is given as text and receives the choice's value, not its index: pressing
        // "30" in the frame rate row passes 30. A renamed panel method has to be renamed in the
        // row builders too.
        btn.onClick.bind(panel, handler, choices[i].value);
        // Stored by copy, so this comes after radioOption() has been given the option's two
        // members; pushed any earlier, the panel's copy would miss what was set there.
        panel.rows[row].push_back(o);
    }
}

void hint(UiBuilder& b, GameObject& page, const std::string& text, float y) {
    b.text(page, "Hint", text, Anchor::Top, {0, y}, {700, 34}, 19, Style::textDark());
}

// A card over a shade, closed by its DONE button; `body` receives the card.
GameObject& card(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& title, GameObject*& body,
                 const ButtonSound& sound) {
    // The modal root is what gets shown and hidden, and what is returned. The content goes on the
    // inner panel, which is handed back through `body`.
    GameObject& root = b.modal(parent, name);
    Image& c = b.panel(root, "Card", Anchor::Center, {0, 0}, kCard, Style::panelLight(), 28);
    c.borderColor = Style::info();
    c.borderWidth = 4;
    body = &c.gameObject();
    b.text(*body, "Title", title, Anchor::Top, {0, 48}, {800, 56}, 40, Style::textDark(), Text::Align::Center, true);
    Button& done = b.button(*body, "CloseButton", "DONE", Anchor::Bottom, {0, -26}, {220, 64}, Style::good(), "check", 28);
    sound(done);
    done.onClick.bind(root, "SetActive", false);
    // Gives DONE the cancel role, so it is the card's way out as well as its confirmation; choices
    // act when pressed, so there is nothing to undo here.
    done.role = Button::Role::Cancel;
    // Starts hidden; the matching button from displaySettingsButtons() shows it with the same
    // SetActive call that DONE makes with false.
    root.setActive(false);
    return root;
}

}  // namespace

// Lays out four rows and a hint from `top` downwards: with top = 110 they sit at 110, 174, 238,
// 302 and 366. Another row means moving the hint down by one step, within the card's height of
// 520.
void graphicsRows(UiBuilder& b, GameObject& page, float top, DisplaySettingsPanel& panel, const ButtonSound& sound) {
    using P = DisplaySettingsPanel;
    using S = DisplaySettings::Shadows;
    choiceRow(b, page, panel, P::FrameRate, "FrameRate", "Frame rate", top,
              {{"VSYNC", 0}, {"30", 30}, {"60", 60}, {"NO CAP", -1}}, "onFrameRateClick", sound);
    choiceRow(b, page, panel, P::Resolution, "Resolution", "Resolution", top + kRowStep,
              {{"50 %", 50}, {"75 %", 75}, {"100 %", 100}}, "onResolutionClick", sound);
    // Ordered from least to most for the player, which is not the numeric order (PrefKeys lists 0
    // medium, 1 off, 2 low, 3 high). The enumerators keep each label tied to its value.
    choiceRow(b, page, panel, P::Shadows, "Shadows", "Shadows", top + 2 * kRowStep,
              {{"OFF", int(S::Off)}, {"LOW", int(S::Low)}, {"MEDIUM", int(S::Medium)}, {"HIGH", int(S::High)}},
              "onShadowsClick", sound);
    choiceRow(b, page, panel, P::DrawDistance, "DrawDistance", "View distance", top + 3 * kRowStep,
              {{"NEAR", 60}, {"MIDDLE", 80}, {"FAR", 100}}, "onDrawDistanceClick", sound);
    hint(b, page, "Without a graphics card, a lower resolution and fewer shadows play smoother.", top + 4 * kRowStep);
}

void accessibilityRows(UiBuilder& b, GameObject& page, float top, DisplaySettingsPanel& panel,
                       const ButtonSound& sound) {
    using P = DisplaySettingsPanel;
    // Interface size is stepped rather than picked from a list, so this row is built by hand and
    // adds nothing to panel.rows.
    rowLabel(b, page, "InterfaceSize", "Interface size", top);
    Button& smaller = b.button(page, "InterfaceSizeDown", "\u2212", Anchor::Top, {-80, top}, {60, 50}, Style::panel(),
                               "", 32);
    sound(smaller);
    // Passes a signed step, not a size: both buttons share one handler, and the sign alone tells
    // smaller from larger.
    smaller.onClick.bind(panel, "onInterfaceSizeClick", -DisplaySettings::kInterfaceScaleStep);
    // The panel holds a plain pointer to this text, so the text must live as long as the panel
    // uses it. "100 %" is only the text it is created with.
    panel.interfaceSizeText = &b.text(page, "InterfaceSizeValue", "100 %", Anchor::Top, {30, top}, {140, 44}, 26,
                                      Style::textDark(), Text::Align::Center, true);
    Button& larger = b.button(page, "InterfaceSizeUp", "+", Anchor::Top, {140, top}, {60, 50}, Style::good(), "", 32);
    sound(larger);
    larger.onClick.bind(panel, "onInterfaceSizeClick", DisplaySettings::kInterfaceScaleStep);
    const std::vector<Choice> offOn = {{"OFF", 0}, {"ON", 1}};
    choiceRow(b, page, panel, P::ColourBlind, "ColourBlind", "Colour-blind safe", top + kRowStep, offOn,
              "onColourBlindClick", sound);
    choiceRow(b, page, panel, P::SteadyCamera, "SteadyCamera", "Steady camera", top + 2 * kRowStep, offOn,
              "onSteadyCameraClick", sound);
    choiceRow(b, page, panel, P::Captions, "Captions", "Sound captions", top + 3 * kRowStep, offOn, "onCaptionsClick",
              sound);
    hint(b, page, "Larger controls grow as far as each screen has room for them.", top + 4 * kRowStep);
}

DisplaySettingsCards displaySettingsCards(UiBuilder& b, GameObject& parent, const ButtonSound& sound) {
    DisplaySettingsCards out;
    GameObject* body = nullptr;
    out.graphics = &card(b, parent, "GraphicsPanel", "Graphics", body, sound);
    // The rows must be built before the next card() call, which points `body` at the other card.
    // The panel component sits on the root, and each card has its own, so a panel knows only the
    // rows of its card.
    graphicsRows(b, *body, 110, out.graphics->addComponent<DisplaySettingsPanel>(), sound);
    out.accessibility = &card(b, parent, "AccessibilityPanel", "Accessibility", body, sound);
    accessibilityRows(b, *body, 110, out.accessibility->addComponent<DisplaySettingsPanel>(), sound);
    return out;
}

void displaySettingsButtons(UiBuilder& b, GameObject& card, glm::vec2 at, const DisplaySettingsCards& cards,
                            const ButtonSound& sound) {
    // The two buttons sit 130 either side of `at`; being 240 wide, they leave a gap of 20 between
    // them.
    Button& graphics = b.button(card, "GraphicsButton", "GRAPHICS", Anchor::Top, at - glm::vec2(130, 0), {240, 56},
                                Style::info(), "settings", 22);
    sound(graphics);
    graphics.onClick.bind(*cards.graphics, "SetActive", true);
    Button& access = b.button(card, "AccessibilityButton", "ACCESSIBILITY", Anchor::Top, at + glm::vec2(130, 0),
                              {240, 56}, Style::info(), "", 22);
    sound(access);
    access.onClick.bind(*cards.accessibility, "SetActive", true);
}

}  // namespace cb::ui
