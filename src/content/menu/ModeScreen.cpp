/*
 * Builds the mode selection screen: a title bar, four mode cards, social buttons, a promotion near
 * the bottom, the Night offer card and the free-coins panel. buildModeScreen creates the
 * ModeSelection component first, because later buttons bind to its handlers by name and its fields
 * receive the objects and texts it works on. A press on a card is bound to that component before
 * the switcher, so the mode number is handed over ahead of the change of screen. The promotions
 * come from two helpers that return inactive objects, gathered in one list for the component.
 */
#include "ads/CrossPromotion.h"
#include "ads/modeSelectionbanners.h"
#include "content/menu/MenuScreens.h"
#include "menus/ModeSelection.h"
#include "shell/sceneSwitchManager.h"

namespace cb::menu {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

namespace {

// `mode` is the number passed to modeToPlay and is not the row's index: index 2 is Night with mode
// 3, index 3 is Snow with mode 2. Code that looks up a card by its place in the list must not use
// the mode number for it.
struct ModeLook {
    const char* name;
    const char* title;
    int mode;
    Color color;
    const char* icon;
};
// In the order of the screen's button list: Night's entry is 2, as the screen expects.
const ModeLook kModes[4] = {
    {"DayMode", "DAY", 0, Color::bytes(52, 152, 219), "bus"},
    {"AutumnMode", "AUTUMN", 1, Color::bytes(211, 84, 0), "bus"},
    {"NightMode", "NIGHT", 3, Color::bytes(72, 84, 160), "headlight"},
    {"SnowMode", "SNOW", 2, Color::bytes(120, 180, 220), "bus"},
};

// The developer's other games, as the promotion shows them.
struct PromotedApp {
    // Last part of the app's address, joined to the developer page by appLink.
    const char* slug;
    const char* title;
    const char* picture;
};
const PromotedApp kApps[7] = {
    {"truck-town", "Truck Town", "bus"},        {"taxi-rush", "Taxi Rush", "steering-wheel"},
    {"fuel-stop", "Fuel Stop", "fuel-pump"},    {"night-shift", "Night Shift", "headlight"},
    {"road-trophy", "Road Trophy", "trophy"},   {"horn-honk", "Horn Honk", "horn"},
    {"snap-city", "Snap City", "camera"},
};

// The slash is added here, so `developerPage` is expected without one at its end. `i` is not range
// checked and must be 0 to 6.
std::string appLink(const LinkSettings& links, int i) { return links.developerPage + "/" + kApps[i].slug; }

GameObject& promoStrip(MenuContext& c, GameObject& parent) {
    UiBuilder& b = c.b;
    // Tiles 84 wide at a step of 96 leave 12 between neighbours; the whole strip is 7 * 96 + 24 =
    // 696 wide.
    Image& strip = b.panel(parent, "PromoStrip", Anchor::Bottom, {0, -70}, {7 * 96.0f + 24, 92}, Style::panel(), 20);
    auto& promo = strip.gameObject().addComponent<CrossPromotion>();
    List<std::string> pictures, links;
    for (int i = 0; i < 7; ++i) {
        Image& tile = b.image(strip.gameObject(), "Tile" + std::to_string(i), Anchor::Left,
                              {12.0f + 96.0f * static_cast<float>(i), 0}, {84, 76}, Style::panelLight());
        tile.cornerRadius = 14;
        Image& app = b.image(tile.gameObject(), "App", Anchor::Center, {0, 0}, {60, 60}, Style::info(), kApps[i].picture);
        app.raycastTarget = true;
        auto& button = app.gameObject().addComponent<Button>();
        clickSound(c, button);
        // The button passes its slot number, not an address, so what a slot opens can change
        // through Finallinks without binding the button again.
        button.onClick.bind(promo, "OpenUrl", i);
        promo.Buttons.push_back(&button);
        pictures.push_back(kApps[i].picture);
        links.push_back(appLink(c.links, i));
    }
    // Both lists run in kApps order: entry i of one belongs to entry i of the other, so they have
    // to be filled together.
    promo.ButtonImages = pictures;
    promo.links = links;
    // Until the first deal each button opens the app it starts with.
    for (int i = 0; i < 7; ++i) promo.Finallinks[i] = links[i];
    strip.gameObject().setActive(false);
    return strip.gameObject();
}

// Shares the anchor and offset of promoStrip, so the promotions lie on top of each other and are
// meant to show one at a time; hence each starts inactive. `app` indexes kApps: 0 gives "NEW:
// Truck Town - PLAY FREE".
GameObject& featuredApp(MenuContext& c, GameObject& parent, ModeSelection& ms, int app, const std::string& name) {
    UiBuilder& b = c.b;
    Button& btn = b.button(parent, name, std::string("NEW: ") + kApps[app].title + " - PLAY FREE", Anchor::Bottom,
                           {0, -70}, {600, 80}, Style::info(), kApps[app].picture, 26);
    clickSound(c, btn);
    btn.onClick.bind(ms, "linkOpener", appLink(c.links, app));
    btn.gameObject().setActive(false);
    return btn.gameObject();
}

}  // namespace

GameObject& buildModeScreen(MenuContext& c) {
    UiBuilder& b = c.b;
    GameObject& screen = b.fill(c.canvas, "ModeSelection");
    auto& ms = screen.addComponent<ModeSelection>();
    screen.addComponent<modeSelectionbanners>();
    backdrop(b, screen, Color::bytes(26, 60, 96), Color::bytes(40, 84, 130));

    Button& back = titleBar(b, screen, "SELECT MODE");
    clickSound(c, back);
    back.onClick.bind(c.switcher, "ModeSelectionBackButton");
    CoinBadge coins = coinBadge(b, screen, Anchor::TopRight, {-24, 30});
    ms.totalCoinsText = coins.amount;
    clickSound(c, *coins.plus);
    coins.plus->onClick.bind(ms, "onFreeCoinsPanelClick");
    // Beside the back button: under the coins it met the mode cards on a wide window's short
    // screen, and low on the right it met the promotions on a 5:4 one.
    Button& share = b.button(screen, "ShareGameButton", "SHARE", Anchor::TopLeft, {108, 32}, {140, 48},
                             Color::bytes(142, 68, 173), "", 18);
    clickSound(c, share);
    share.onClick.bind(ms, "shareGameButton");

    // --- the four modes: each stores its number and opens the level selection ---------------
    // Screen order Day, Autumn, Snow, Night.
    const float slotX[4] = {-405, -135, 405, 135};
    // slotX is indexed like kModes, not from left to right: index 2 (Night) stands at 405 and
    // index 3 (Snow) at 135. Cards 240 wide at a step of 270 leave gaps of 30.
    List<Ref<GameObject>> buttons, locks;
    for (int i = 0; i < 4; ++i) {
        const ModeLook& m = kModes[i];
        Button& card = b.button(screen, m.name, "", Anchor::Center, {slotX[i], -60}, {240, 250}, m.color);
        b.image(card.gameObject(), "Picture", Anchor::Center, {0, -30}, {110, 110}, Style::textLight(), m.icon);
        b.text(card.gameObject(), "Title", m.title, Anchor::Bottom, {0, -22}, {220, 50}, 36, Style::textLight(),
               Text::Align::Center, true);
        clickSound(c, card);
        // Bound before the switcher's handler so that the mode is known when the level selection
        // opens.
        card.onClick.bind(ms, "modeToPlay", m.mode);
        card.onClick.bind(c.switcher, "turnOnModuleFromMode", 3);
        buttons.push_back(&card.gameObject());
        // Only Night's lock is ever shown; it takes the press while Night is closed.
        Image& lock = b.panel(card.gameObject(), "Lock", Anchor::Center, {0, 0}, {240, 250}, Color::bytes(0, 0, 0, 170), 22);
        auto& lockButton = lock.gameObject().addComponent<Button>();
        clickSound(c, lockButton);
        lockButton.onClick.bind(ms, "openNightModePanel");
        b.image(lock.gameObject(), "Icon", Anchor::Center, {0, -30}, {80, 80}, Style::accent(), "lock");
        b.text(lock.gameObject(), "Price", "10000", Anchor::Center, {0, 40}, {200, 40}, 30, Style::accent(),
               Text::Align::Center, true);
        // Tests the mode number, not `i`; with `i == 3` the lock would appear on Snow.
        lock.gameObject().setActive(m.mode == 3);
        locks.push_back(&lock.gameObject());
    }
    // Parallel lists: entry i of each belongs to the same card.
    ms.modesButtons = buttons;
    ms.lockImages = locks;

    // This screen never refreshes the reward texts, so its buttons carry none.
    socialButtons(b, screen, ms, c.links, Anchor::Bottom, {0, -180}, true, false);

    // --- one of three cross-promotions, drawn each time the screen opens -----------------------
    List<Ref<GameObject>> promos;
    promos.push_back(&promoStrip(c, screen));
    promos.push_back(&featuredApp(c, screen, ms, 0, "FeaturedApp1"));
    promos.push_back(&featuredApp(c, screen, ms, 1, "FeaturedApp2"));
    ms.CrossPromoAds = promos;

    // --- panels ----------------------------------------------------------------------------
    Card night = modalCard(b, screen, "NightModePanel", "Night Mode", {620, 400}, Style::info());
    b.image(*night.body, "Icon", Anchor::Top, {-190, 140}, {90, 90}, Style::info(), "headlight");
    ms.nightOfferText = &b.text(*night.body, "Offer", ms.nightOfferLine, Anchor::Top, {60, 120}, {400, 120}, 28,
                                Style::textDark());
    Button& buy = b.button(*night.body, "BuyButton", "BUY", Anchor::BottomRight, {-40, -30}, {220, 70}, Style::good(),
                           "coin", 30);
    clickSound(c, buy);
    buy.onClick.bind(ms, "OnBuybtnclick");
    ms.nightBuyButton = &buy.gameObject();
    // Occupies the same corner as the BUY button, so only one of the two should be active; the
    // note starts hidden.
    Text& owned = b.text(*night.body, "OwnedNote", "Night is yours!", Anchor::BottomRight, {-40, -30}, {260, 70}, 28,
                         Color::bytes(24, 130, 64), Text::Align::Center, true);
    owned.gameObject().setActive(false);
    ms.nightOwnedNote = &owned.gameObject();
    Button& nightBack = b.button(*night.body, "BackButton", "BACK", Anchor::BottomLeft, {40, -30}, {220, 70},
                                 Style::panel(), "back", 30);
    clickSound(c, nightBack);
    nightBack.onClick.bind(ms, "Onbackbtn");
    nightBack.role = Button::Role::Cancel;
    ms.NightMoodPannal = night.root;

    ms.freeCoinsPanel = &freeCoinsPanel(c, screen, ms, "onFreeCoinsPanelBackClick");
    screen.setActive(false);
    return screen;
}

}  // namespace cb::menu
