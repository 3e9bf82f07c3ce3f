#pragma once
#include <array>
#include <string>

#include "content/UiBuilder.h"
#include "platform/audio/AudioClip.h"
#include "platform/os/LinkSettings.h"

namespace cb {
class sceneSwitchManager;
class loading;
class TabGroup;
class ControlsSettings;
}  // namespace cb

namespace cb::menu {

/// What every menu screen builder needs: the canvas, the module switcher that its buttons
/// switch with, the loading screen, the shared waiting panel of the rewarded buttons and the
/// game's addresses.
struct MenuContext {
    World& world;
    ui::UiBuilder& b;
    GameObject& canvas;
    sceneSwitchManager& switcher;
    loading& load;
    GameObject& waitForAdPanel;
    const LinkSettings& links;
    AudioClipPtr music;
};

/// A centred card over a full-screen shade that blocks the screen beneath; inactive.
struct Card {
    GameObject* root;
    GameObject* body;
};
Card modalCard(ui::UiBuilder& b, GameObject& parent, const std::string& name, const std::string& title,
               glm::vec2 size, Color accent = ui::Style::accent());

/// A full-screen backdrop in the menu's colours, with a band of city skyline along the bottom.
GameObject& backdrop(ui::UiBuilder& b, GameObject& parent, Color top, Color band);

/// The coin total in a pill with a "+" that opens the free-coins panel; returns the number.
struct CoinBadge {
    Text* amount;
    Button* plus;
};
CoinBadge coinBadge(ui::UiBuilder& b, GameObject& parent, ui::Anchor a, glm::vec2 at);

/// A screen's title strip with a round back button on its left.
Button& titleBar(ui::UiBuilder& b, GameObject& parent, const std::string& title);

/// The four one-time social rewards in a column (or a row): each button pays through `screen`'s handler
/// and opens its page through `screen`'s `linkOpener`. Texts 1 and 2 of a network offer the
/// reward (the "+100" tag and the caption), text 3 thanks for it once it is taken. A screen
/// that never refreshes the texts goes without them.
struct SocialTexts {
    std::array<std::array<Text*, 3>, 4> texts{};
};
SocialTexts socialButtons(ui::UiBuilder& b, GameObject& parent, Component& screen, const LinkSettings& links,
                          ui::Anchor a, glm::vec2 at, bool row = false, bool rewardTexts = true);

/// Fills a screen's twelve social text fields (main menu, garage) in network order.
template <class S>
void assignSocialTexts(S& s, const SocialTexts& t) {
    Ref<Text>* fields[4][3] = {{&s.facebooktext1, &s.facebooktext2, &s.facebooktext3},
                               {&s.twittertext1, &s.twittertext2, &s.twittertext3},
                               {&s.sharetext1, &s.sharetext2, &s.sharetext3},
                               {&s.youtubetext1, &s.youtubetext2, &s.youtubetext3}};
    for (int n = 0; n < 4; ++n)
        for (int k = 0; k < 3; ++k) *fields[n][k] = t.texts[n][k];
}

/// The free-coins panel: a rewarded video for 100 coins (reward code 0) with its waiting
/// panel and the panel's banners; the close button runs `closeHandler` of `screen`.
/// `amount` receives the panel's own coin text when asked for.
GameObject& freeCoinsPanel(MenuContext& c, GameObject& parent, Component& screen, const char* closeHandler,
                           Text** amount = nullptr);

/// The settings card's pages behind a row of tabs under its title; one page shows at a time.
/// More pages join with addSettingsPage, each with its own tab.
struct SettingsPages {
    GameObject* tabsRow = nullptr;
    GameObject* pagesRoot = nullptr;
    TabGroup* tabs = nullptr;
};
/// Tabs and pages over `card` (760 wide): the tabs at 112, the pages from 170 to 490.
SettingsPages settingsPages(ui::UiBuilder& b, GameObject& card);
/// A new page (720 × 320, laid out from its top) and its tab.
GameObject& addSettingsPage(MenuContext& c, SettingsPages& pages, const std::string& name, const std::string& label);
/// The controls page: every action with its two keys and its pad button, the line that says
/// what happened, and the reset to defaults.
ControlsSettings& controlsPage(MenuContext& c, GameObject& page);

/// Binds the switcher's click sound first, as every menu button does.
void clickSound(MenuContext& c, Button& button);

}  // namespace cb::menu
