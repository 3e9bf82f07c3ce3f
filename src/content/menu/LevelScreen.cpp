/*
 * Builds the level choice: a panel of ten buttons for each of the four modes, all registered with
 * a LevelManager on the screen. Day, autumn, snow, night is the order of the titles, colours,
 * names, button lists and panels alike, so a mode's index fits them all.
 */
#include "content/menu/MenuScreens.h"
#include "menus/BusSelection.h"
#include "menus/LevelManager.h"
#include "shell/sceneSwitchManager.h"

namespace cb::menu {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

// Needs the BusSelection of a garage that is already built, because every level button is bound to
// it as well as to the manager and the switcher.
GameObject& buildLevelScreen(MenuContext& c, BusSelection& garage) {
    UiBuilder& b = c.b;
    GameObject& screen = b.fill(c.canvas, "LevelSelection");
    auto& lm = screen.addComponent<LevelManager>();
    backdrop(b, screen, Color::bytes(30, 50, 90), Color::bytes(46, 72, 120));
    Button& back = titleBar(b, screen, "SELECT LEVEL");
    clickSound(c, back);
    back.onClick.bind(c.switcher, "turnOnModule", 2);
    Text& mode = b.text(screen, "ModeTitle", "", Anchor::Top, {0, 146}, {600, 50}, 34, Style::accent(),
                        Text::Align::Center, true);
    mode.shadow = true;
    lm.ModeTextToShow = &mode;
    lm.modeTexts = List<std::string>{"DAY MODE", "AUTUMN MODE", "SNOW MODE", "NIGHT MODE"};

    static const Color kModeColors[4] = {Color::bytes(52, 152, 219), Color::bytes(211, 84, 0),
                                         Color::bytes(120, 180, 220), Color::bytes(44, 62, 80)};
    static const char* const kModeNames[4] = {"Day", "Autumn", "Snow", "Night"};
    // Pointers to the manager's own lists, so that the loop fills them in place by mode index.
    List<Ref<Button>>* levels[4] = {&lm.dayLevels, &lm.autumnLevels, &lm.snowLevels, &lm.nightLevels};
    List<Ref<Button>>* covers[4] = {&lm.dayLevelsPanelShower, &lm.autumnLevelsPanelShower,
                                    &lm.snowLevelsPanelShower, &lm.nightLevelsPanelShower};
    List<Ref<GameObject>> panels;
    for (int m = 0; m < 4; ++m) {
        GameObject& panel = b.fill(screen, std::string(kModeNames[m]) + "Levels");
        for (int j = 0; j < 10; ++j) {
            // Counts on through the modes: the third snow button has m = 2 and j = 2 and passes
            // 22, though its face reads 3.
            const int number = 10 * m + j;
            // Five to a row: j = 7 gives x = -400 + 400 = 0 and y = 140, the middle of the lower
            // row.
            const glm::vec2 at{-400.0f + 200.0f * static_cast<float>(j % 5), j < 5 ? -40.0f : 140.0f};
            Button& level = b.button(panel, "Level" + std::to_string(j + 1), std::to_string(j + 1), Anchor::Center, at,
                                     {170, 150}, kModeColors[m], "", 54);
            // Closed as placed; the screen opens what the mode's counter allows.
            level.interactable = false;
            clickSound(c, level);
            level.onClick.bind(lm, "OnLevelButtonClick", number);
            level.onClick.bind(lm, "viewAD");
            // The garage comes next; the flag makes the switch land there.
            level.onClick.bind(garage, "setFromGarageBool");
            level.onClick.bind(garage, "checkIfOfferAvailedOrNot");
            level.onClick.bind(c.switcher, "turnOnModuleFromMode", 1);
            levels[m]->push_back(&level);
            Image& cover = b.panel(level.gameObject(), "Cover", Anchor::Center, {0, 0}, {170, 150},
                                   Color::bytes(10, 16, 30), 22);  // opaque: the number shows only once open
            b.image(cover.gameObject(), "Lock", Anchor::Center, {0, 0}, {64, 64}, Style::textLight(), "lock");
            // The cover is a button lying over the level's own. While it is up it takes the press,
            // and only the click sound is bound to it here.
            auto& coverButton = cover.gameObject().addComponent<Button>();
            clickSound(c, coverButton);
            // Entry j here belongs to the same level as entry j of the button list.
            covers[m]->push_back(&coverButton);
        }
        // The panels fill the same area, so no more than one may be active.
        panel.setActive(false);
        panels.push_back(&panel);
    }
    lm.levelsBasedOnModes = panels;

    // Over every screen: the short cover shown while a level's ad gets ready.
    GameObject& adsLoading = b.modal(c.canvas, "AdsLoadingScreen", Color::bytes(10, 16, 30, 220));
    b.image(adsLoading, "Icon", Anchor::Center, {0, -40}, {100, 100}, Style::accent(), "video");
    b.text(adsLoading, "Text", "Loading…", Anchor::Center, {0, 50}, {600, 60}, 36, Style::textLight());
    adsLoading.setActive(false);
    // This cover hangs from the canvas and not from the level screen, so it can stay up after that
    // screen is switched off.
    lm.adsLoadingScreen = &adsLoading;

    screen.setActive(false);
    return screen;
}

}  // namespace cb::menu
