/*
 * Assembles the shared pieces of the menu screens: hidden modal cards, the city backdrop, coin
 * badge, title bar, social buttons, the free coins panel and the tabbed settings pages. Each
 * function creates objects under a parent it is given and hands back references or pointers to the
 * parts a screen must update or bind later. Clicks are bound to components by handler name, so
 * those strings must match what the target component offers. Settings are built in order:
 * settingsPages lays out an empty tab group, addSettingsPage adds one tab and page per call, and
 * controlsPage fills such a page.
 */
#include "content/menu/MenuUi.h"

#include "ads/FREECoinsPanelBanners.h"
#include "ads/RewardedVideoButton.h"
#include "menus/ControlsSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TabGroup.h"
#include "shell/sceneSwitchManager.h"

namespace cb::menu {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

// Returns the full modal root and the card inside it. Content belongs in the body, while showing
// or hiding acts on the root, so that whatever the modal covers goes with it.
Card modalCard(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& title, glm::vec2 size,
               Color accent) {
    GameObject& root = b.modal(parent, name);
    Image& card = b.panel(root, "Card", Anchor::Center, {0, 0}, size, Style::panelLight(), 28);
    card.borderColor = accent;
    card.borderWidth = 4;
    b.text(card.gameObject(), "Title", title, Anchor::Top, {0, 44}, {size.x - 40, 56}, 40, Style::textDark(),
           Text::Align::Center, true);
    // Starts hidden, and so does every panel built on it, such as freeCoinsPanel; the owner
    // activates the root.
    root.setActive(false);
    return {&root, &card.gameObject()};
}

GameObject& backdrop(UiBuilder& b, GameObject& parent, Color top, Color band) {
    GameObject& bg = b.fill(parent, "Background");
    auto& sky = bg.addComponent<Image>();
    sky.color = top;
    sky.shape = Image::Shape::Rect;
    // A skyline of blocks along the bottom: the city the buses drive through.
    static const float heights[] = {120, 190, 150, 240, 170, 210, 130, 260, 160, 200, 140, 230, 180, 150};
    // The divisor and the loop bound must both equal the number of heights. The step is about 91.4
    // and a block is 6 narrower, so the last one starts near 1188.6 and ends near 1274.
    const float w = 1280.0f / 14.0f;
    for (int i = 0; i < 14; ++i) {
        Image& block = b.image(bg, "Block" + std::to_string(i), Anchor::BottomLeft, {w * static_cast<float>(i), -60},
                               {w - 6, heights[i]}, band);
        block.cornerRadius = 4;
    }
    Image& road = b.image(bg, "Road", Anchor::Bottom, {0, 0}, {1400, 64}, Color::bytes(44, 48, 58));
    road.shape = Image::Shape::Rect;
    // Stripes are 70 wide every 140, starting at 40; the tenth runs from 1300 to 1370, inside the
    // 1400 wide road.
    for (int i = 0; i < 10; ++i)
        b.image(road.gameObject(), "Stripe" + std::to_string(i), Anchor::Left, {40.0f + 140.0f * static_cast<float>(i), 0},
                {70, 8}, Style::accent())
            .shape = Image::Shape::Rect;
    return bg;
}

// The amount shows "0" until the caller writes the balance through the returned pointer. The plus
// button comes back without a click action, which the caller binds.
CoinBadge coinBadge(UiBuilder& b, GameObject& parent, Anchor a, glm::vec2 at) {
    Image& pill = b.panel(parent, "Coins", a, at, {230, 60}, Style::panel(), 30);
    b.image(pill.gameObject(), "Icon", Anchor::Left, {10, 0}, {42, 42}, Style::accent(), "coin");
    Text& amount = b.text(pill.gameObject(), "Amount", "0", Anchor::Center, {-6, 0}, {120, 56}, 30, Style::textLight(),
                          Text::Align::Center, true);
    Button& plus = b.iconButton(pill.gameObject(), "MoreCoinsButton", "plus", Anchor::Right, {-6, 0}, 48, Style::good());
    return {&amount, &plus};
}

// Only the back button is returned. It has no click action yet, because where it leads depends on
// the screen.
Button& titleBar(UiBuilder& b, GameObject& parent, const std::string& title) {
    // Below the top-centre banner slot, which the menu screens keep showing.
    Image& bar = b.panel(parent, "TitleBar", Anchor::Top, {0, 62}, {560, 70}, Style::panel(), 35);
    b.text(bar.gameObject(), "Title", title, Anchor::Center, {0, 0}, {520, 64}, 36, Style::textLight(),
           Text::Align::Center, true);
    Button& back = b.iconButton(parent, "BackButton", "back", Anchor::TopLeft, {24, 20}, 72, Style::accent());
    back.role = Button::Role::Cancel;  // Esc
    return back;
}

// The screen component must offer all four handlers in the table as well as linkOpener. With
// `rewardTexts` false, the returned entries are left as SocialTexts initialises them.
SocialTexts socialButtons(UiBuilder& b, GameObject& parent, Component& screen, const LinkSettings& links, Anchor a,
                          glm::vec2 at, bool row, bool rewardTexts) {
    struct Network {
        const char* name;
        const char* label;
        const char* handler;
        // Points into `links` rather than holding a copy; the table is used only during this call.
        const std::string* page;
        Color color;
    };
    const Network networks[] = {
        {"LikeButton", "LIKE US", "facebookLikeButton", &links.likePage, Color::bytes(59, 89, 152)},
        {"FollowButton", "FOLLOW", "twitterFollowButton", &links.followPage, Color::bytes(29, 161, 242)},
        {"SharePageButton", "OUR PAGE", "shareButton", &links.sharePage, Color::bytes(142, 68, 173)},
        {"SubscribeButton", "SUBSCRIBE", "youtubeSubscribeButton", &links.subscribePage, Color::bytes(205, 32, 31)},
    };
    // A row gives each button 266 units: the fourth starts at 3 * 266 + 8 = 806 and ends at 1056
    // of 1064. A column uses steps of 70, so the fourth ends at 270 of 280.
    GameObject& column = b.group(parent, "Social", a, at, row ? glm::vec2{4 * 266.0f, 60} : glm::vec2{250, 4 * 70.0f});
    SocialTexts out;
    for (int n = 0; n < 4; ++n) {
        const Network& net = networks[n];
        const float k = static_cast<float>(n);
        Button& btn = b.button(column, net.name, net.label, row ? Anchor::Left : Anchor::Top,
                               row ? glm::vec2{266 * k + 8, 0} : glm::vec2{0, 70 * k}, {250, 60}, net.color, "", 22);
        // The label sits left so that the reward tag fits on the right.
        if (GameObject* label = btn.gameObject().findChild("Label"); label && rewardTexts)
            label->getComponent<RectTransform>()->place(ui::anchorPoint(Anchor::Left), {14, 0}, {140, 60});
        // One click has two bindings: the network's own handler, then the opener with that
        // network's page.
        btn.onClick.bind(screen, net.handler);
        btn.onClick.bind(screen, "linkOpener", *net.page);
        if (!rewardTexts) continue;
        Text& tag = b.text(btn.gameObject(), "RewardText", "+100", Anchor::Right, {-12, -8}, {70, 36}, 24,
                           Style::accent(), Text::Align::Right, true);
        Text& caption = b.text(btn.gameObject(), "RewardCaption", "coins", Anchor::Right, {-12, 14}, {70, 20}, 14,
                               Style::textLight(), Text::Align::Right);
        Text& thanks = b.text(btn.gameObject(), "TakenText", "THANKS!", Anchor::Right, {-10, 0}, {100, 56}, 20,
                              Style::good(), Text::Align::Right, true);
        // Shares the right side of the button with the tag and caption, so it must not show
        // together with them. All three pointers are returned so the screen can swap them.
        thanks.gameObject().setActive(false);
        out.texts[static_cast<std::size_t>(n)] = {&tag, &caption, &thanks};
    }
    return out;
}

// `amount` is an optional output: pass null to leave out the "You have" row, otherwise it receives
// the number's text for the caller to keep current. The close handler is looked up on `screen`,
// not on the panel.
GameObject& freeCoinsPanel(MenuContext& c, GameObject& parent, Component& screen, const char* closeHandler,
                           Text** amount) {
    Card card = modalCard(c.b, parent, "FreeCoinsPanel", "Free Coins", {620, 400}, Style::accent());
    card.root->addComponent<FREECoinsPanelBanners>();
    auto& rewarded = card.root->addComponent<RewardedVideoButton>();
    rewarded.WaitForAdpanel = &c.waitForAdPanel;
    c.b.image(*card.body, "CoinIcon", Anchor::Top, {-170, 130}, {90, 90}, Style::accent(), "coin");
    c.b.text(*card.body, "Offer", "Watch a short video and get 100 coins.", Anchor::Top, {50, 120}, {380, 110}, 28,
             Style::textDark());
    if (amount) {
        // "You have" ends where the number begins, so a long number never runs over the words.
        c.b.text(*card.body, "YouHave", "You have", Anchor::Top, {-105, 236}, {160, 40}, 24, Style::textDark(),
                 Text::Align::Right);
        // Horizontal offsets are centres here: the words end at -105 + 80 = -25, the icon spans
        // -20 to 12 and the number starts at 106 - 90 = 16.
        c.b.image(*card.body, "AmountIcon", Anchor::Top, {-4, 240}, {32, 32}, Style::accent(), "coin");
        *amount = &c.b.text(*card.body, "Amount", "0", Anchor::Top, {106, 236}, {180, 40}, 28, Style::textDark(),
                            Text::Align::Left, true);
    }
    Button& watch = c.b.button(*card.body, "WatchButton", "WATCH", Anchor::Bottom, {0, -30}, {260, 72}, Style::good(),
                               "video", 30);
    clickSound(c, watch);
    watch.onClick.bind(rewarded, "showRewarded", 0);
    rewarded.rewardedButton.push_back(&watch);
    Button& close = c.b.iconButton(*card.body, "CloseButton", "close", Anchor::TopRight, {-20, 20}, 54, Style::bad());
    clickSound(c, close);
    close.onClick.bind(screen, closeHandler);
    close.role = Button::Role::Cancel;
    return *card.root;
}

// Creates the tab row and page area without any page in them. The TabGroup sits on the card
// itself, so one card carries one set of tabs.
SettingsPages settingsPages(UiBuilder& b, GameObject& card) {
    SettingsPages p;
    p.tabsRow = &b.group(card, "Tabs", Anchor::Top, {0, 112}, {720, 46});
    p.pagesRoot = &b.group(card, "Pages", Anchor::Top, {0, 170}, {720, 320});
    p.tabs = &card.addComponent<TabGroup>();
    p.tabs->selectedColor = Style::info();
    return p;
}

GameObject& addSettingsPage(MenuContext& c, SettingsPages& pages, const std::string& name, const std::string& label) {
    // Read before the new page is added, so it is both the page's position in the lists and its
    // place in the row. The fourth tab has index 3 and spans 540 to 710 of the 720 wide row; a
    // fifth would run past it.
    const int index = pages.tabs->pages.length();
    Button& tab = c.b.button(*pages.tabsRow, name + "Tab", label, Anchor::Left, {index * 180.0f, 0}, {170, 46},
                             Color::bytes(210, 214, 222), "", 20);
    clickSound(c, tab);
    tab.onClick.bind(*pages.tabs, "show", index);
    GameObject& page = c.b.fill(*pages.pagesRoot, name);
    // Only the first page added starts visible, which keeps the pages from overlapping before a
    // tab is clicked.
    page.setActive(index == 0);
    // Tabs and pages must grow together, since "show" was bound with a single index for both.
    pages.tabs->tabs.push_back(&tab);
    pages.tabs->pages.push_back(&page);
    return page;
}

ControlsSettings& controlsPage(MenuContext& c, GameObject& page) {
    UiBuilder& b = c.b;
    auto& controls = page.addComponent<ControlsSettings>();
    // Two columns of eight: the action, its two keys, its pad button.
    constexpr float kRow = 36, kColumn = 372;
    const auto table = actionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ActionInfo& a = table[i];
        // Integer division picks the column and the remainder the row: action 9 lands in column 1,
        // row 1, at x 372, y 36. Two columns end at 372 + 348 = 720, the width of the page area,
        // so the layout holds sixteen actions.
        const float x = static_cast<float>(i / 8) * kColumn, y = static_cast<float>(i % 8) * kRow;
        GameObject& row = b.group(page, std::string(a.id) + "Row", Anchor::TopLeft, {x, y}, {348, 32});
        b.text(row, "Label", a.label, Anchor::Left, {0, 0}, {160, 32}, 16, Style::textDark(), Text::Align::Left, true);
        const char* names[] = {"Key1", "Key2", "Pad"};
        // `names` has three entries, so kSlots must not exceed three unless a name is added; slot
        // 2 is the pad.
        for (int s = 0; s < ControlsSettings::kSlots; ++s) {
            const bool pad = s == 2;
            Button& slot = b.button(row, names[s], "-", Anchor::Left, {164.0f + 64.0f * static_cast<float>(s), 0},
                                    {60, 32}, pad ? Color::bytes(196, 206, 222) : Color::bytes(222, 226, 232), "", 15);
            clickSound(c, slot);
            // Action and slot are packed into one number, which is also the button's position in
            // slotButtons as filled here. With three slots, the pad slot of action 9 is 9 * 3 + 2
            // = 29.
            slot.onClick.bind(controls, "onSlotClick", static_cast<int>(i) * ControlsSettings::kSlots + s);
            controls.slotButtons.push_back(&slot);
        }
    }
    // Sits just under the eight rows, at 8 * 36 + 2 = 290, and ends at 318 of the 320 high page
    // area.
    controls.message = &b.text(page, "Message", "", Anchor::TopLeft, {0, 8 * kRow + 2}, {720, 28}, 17,
                               Style::textDark(), Text::Align::Left);
    // Below the page, beside the card's own button in the middle.
    Button& reset = b.button(page, "ResetButton", "RESET KEYS", Anchor::BottomLeft, {0, 66}, {200, 56},
                             Style::panel(), "", 20);
    clickSound(c, reset);
    reset.onClick.bind(controls, "onResetClick");
    return controls;
}

// Adds the sound as a binding of its own, so a button still needs its action bound separately. It
// needs the switcher from the context, which is why helpers that take only a UiBuilder leave the
// sound to their callers.
void clickSound(MenuContext& c, Button& button) { button.onClick.bind(c.switcher, "playButtonClickSound"); }

}  // namespace cb::menu
