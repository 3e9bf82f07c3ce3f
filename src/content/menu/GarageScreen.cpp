/*
 * Builds the garage screen and wires it to a BusSelection, which gets the buses, the widgets and
 * the figures for each bus by plain assignment. The buttons call back into it by method name,
 * several of them with more than one binding for a single press. The purchase cards and the free
 * coins panel are children of the same screen and are handed to the same component.
 */
#include "content/menu/MenuScreens.h"
#include "menus/BusSelection.h"
#include "content/Sounds.h"
#include "content/models/BusTunings.h"
#include "shell/loading.h"
#include "shell/sceneSwitchManager.h"

namespace cb::menu {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

namespace {

// A performance bar: a slider the player reads but cannot drag.
Slider& bar(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& label, float y) {
    b.text(parent, name + "Label", label, Anchor::TopLeft, {24, y}, {260, 34}, 22, Style::textLight(), Text::Align::Left, true);
    Slider& s = b.slider(parent, name + "Bar", Anchor::TopLeft, {24, y + 38}, {282, 22});
    s.gameObject().getComponent<Image>()->raycastTarget = false;
    return s;
}

}  // namespace

// The context's canvas, music, switcher and load must be in place before the call, since they are
// bound or handed on here. The screen comes back inactive, so the caller has to have it shown.
GameObject& buildGarageScreen(MenuContext& c, const std::vector<Ref<GameObject>>& buses,
                              const std::vector<Ref<GameObject>>& resetPoses) {
    UiBuilder& b = c.b;
    // No backdrop: the showroom's camera shows the bus through the middle of the screen.
    GameObject& screen = b.fill(c.canvas, "Garage");
    auto& bs = screen.addComponent<BusSelection>();
    bs.buses = buses;
    bs.busesResetPositions = resetPoses;
    bs.MainAudio = c.music;
    bs.buttonClickSound = c.switcher.buttonClickSound;
    // Buttons on this screen sound through bs, where the level and main menu screens use
    // clickSound(). The method is found by its name, so renaming playButtonSound means changing
    // this text too.
    auto sound = [&](Button& btn) { btn.onClick.bind(bs, "playButtonSound"); };

    Button& back = titleBar(b, screen, "GARAGE");
    sound(back);
    back.onClick.bind(bs, "BackButton");
    back.onClick.bind(bs, "resetCarsPositions");
    // One press of BACK carries four bindings: the sound, two steps of bs and this switch. The
    // number has to agree with the switcher's own numbering of its screens.
    back.onClick.bind(c.switcher, "turnOnModule", 3);
    CoinBadge coins = coinBadge(b, screen, Anchor::TopRight, {-24, 30});
    // The coins appear in two texts, this badge and the free coins panel, whose text goes to
    // totalCash1 further down.
    bs.totalCash = coins.amount;
    sound(*coins.plus);
    coins.plus->onClick.bind(bs, "onFreeCoinsPanelClick");

    // --- the shown bus's numbers ---------------------------------------------------------
    Image& stats = b.panel(screen, "Stats", Anchor::Left, {24, -10}, {330, 290}, Style::panel(), 20);
    GameObject& st = stats.gameObject();
    b.text(st, "Heading", "PERFORMANCE", Anchor::Top, {0, 16}, {300, 40}, 26, Style::accent(), Text::Align::Center, true);
    // Each bar takes 60 units, a label of 34 and a slider that starts 38 down and is 22 high.
    // Steps of 70 leave 10 between them, and the last ends at 270 in a panel 290 high.
    bs.accelerationSlider = &bar(b, st, "Acceleration", "Acceleration", 70);
    bs.handlingSlider = &bar(b, st, "Handling", "Handling", 140);
    bs.brakeSlider = &bar(b, st, "Brake", "Brakes", 210);
    List<float> acceleration, handling, braking;
    List<std::string> prices;
    for (int i = 0; i < 4; ++i) {
        // Place i means the same bus in the tuning, the price table and all four lists. Skipping a
        // push for one bus would give every later bus its neighbour's figures.
        const models::BusRatings r = models::garageRatings(models::busTuning(i));
        acceleration.push_back(r.acceleration);
        handling.push_back(r.handling);
        braking.push_back(r.braking);
        // A price of 0 reads FREE; any other is written as plain digits, so 5000 becomes "5000".
        prices.push_back(BusSelection::busPrice[i] == 0 ? std::string("FREE") : std::to_string(BusSelection::busPrice[i]));
    }
    bs.accelerationSliderValue = acceleration;
    bs.handlingSliderValue = handling;
    bs.brakeSliderValue = braking;
    bs.busPrices = prices;

    // --- browsing, buying, playing ---------------------------------------------------------
    // Beside the DRIVE button: clear of the numbers and the social buttons on a 4:3 screen too.
    Button& prev = b.iconButton(screen, "PreviousButton", "arrow-left", Anchor::Bottom, {-215, -34}, 84, Style::accent());
    // The arrows are 84 wide and centred 215 from the middle, so they begin 173 out. DRIVE reaches
    // 160, which leaves a gap of 13.
    sound(prev);
    prev.onClick.bind(bs, "onPreviousButtonClick");
    bs.leftArrowButton = &prev;
    Button& next = b.iconButton(screen, "NextButton", "arrow-right", Anchor::Bottom, {215, -34}, 84, Style::accent());
    sound(next);
    next.onClick.bind(bs, "onNextButtonClick");
    bs.rightArrowButton = &next;

    Button& play = b.button(screen, "PlayButton", "DRIVE", Anchor::Bottom, {0, -30}, {320, 92}, Style::good(), "play", 40);
    sound(play);
    play.onClick.bind(bs, "onPlayButtonClick");
    // The argument is fixed, so the bus on show plays no part in this binding; bs has its own
    // handler on the same press.
    play.onClick.bind(c.load, "load_screen", 2);
    // The level's songs are made while the loading screen shows, not held by the menu.
    play.onClick.addListener(play, [] { content::prepareDriveMusic(); });
    play.role = Button::Role::Confirm;  // Enter drives the bus shown, when it is owned
    bs.playButton = &play;
    List<Ref<Button>> buy;
    for (int i = 0; i < 4; ++i) {
        // The buy buttons share one another's place and size, and DRIVE's as well. They therefore
        // start hidden, as two active at once would cover each other.
        Button& bb = b.button(screen, "BuyButton" + std::to_string(i), "BUY", Anchor::Bottom,
                              {0, -30}, {320, 92}, Style::accent(), "coin", 30);
        sound(bb);
        bb.onClick.bind(bs, "onBuyButtonClick");
        bb.gameObject().setActive(false);
        buy.push_back(&bb);
    }
    bs.buyBusButtons = buy;
    Image& badge = b.panel(screen, "PriceBadge", Anchor::Bottom, {0, -134}, {240, 56}, Style::panel(), 28);
    // The badge is a button in its own right: a press on the lock or the price runs the same
    // handler as BUY.
    auto& badgeButton = badge.gameObject().addComponent<Button>();
    sound(badgeButton);
    badgeButton.onClick.bind(bs, "onBuyButtonClick");
    b.image(badge.gameObject(), "Lock", Anchor::Left, {14, 0}, {34, 34}, Style::accent(), "lock");
    // No bus is picked while the screen is built, so the price starts empty and the badge hidden.
    bs.busPriceText = &b.text(badge.gameObject(), "Price", "", Anchor::Center, {16, 0}, {170, 52}, 30, Style::accent(),
                              Text::Align::Center, true);
    badge.gameObject().setActive(false);
    bs.busPriceImage = &badge;

    SocialTexts social = socialButtons(b, screen, bs, c.links, Anchor::Right, {-24, -20});
    assignSocialTexts(bs, social);
    // The garage's reward handlers leave the texts alone; a refresh after each press does it.
    for (const char* name : {"LikeButton", "FollowButton", "SharePageButton", "SubscribeButton"})
        screen.findChild(std::string("Social/") + name)->getComponent<Button>()->onClick.bind(bs, "checkIfOfferAvailedOrNot");
    Button& share = b.button(screen, "ShareGameButton", "SHARE GAME", Anchor::BottomRight, {-24, -30}, {250, 60},
                             Color::bytes(142, 68, 173), "", 22);
    sound(share);
    share.onClick.bind(bs, "shareGameButton");

    // --- purchase outcome and free coins ------------------------------------------------------
    Card ok = modalCard(b, screen, "SuccessfulPurchasePanel", "New bus!", {600, 360}, Style::good());
    b.image(*ok.body, "Bus", Anchor::Center, {0, -10}, {110, 110}, Style::good(), "bus");
    b.text(*ok.body, "Note", "It is yours: take it for a drive.", Anchor::Bottom, {0, -120}, {520, 40}, 26, Style::textDark());
    Button& okButton = b.button(*ok.body, "OkButton", "OK", Anchor::Bottom, {0, -30}, {220, 70}, Style::good(), "check", 30);
    sound(okButton);
    okButton.onClick.bind(bs, "onSuccessfulPanelOkButtonClick");
    okButton.role = Button::Role::Confirm;
    // bs gets the root, so hiding it takes the whole modal away; the picture, text and button hang
    // from the body.
    bs.successfulPurchasePanel = ok.root;

    Card fail = modalCard(b, screen, "UnSuccessfulPurchasePanel", "Not enough coins", {600, 360}, Style::bad());
    b.text(*fail.body, "Note", "Finish levels or watch a video to earn more coins.", Anchor::Center, {0, -20}, {520, 90},
           26, Style::textDark());
    Button& failOk = b.button(*fail.body, "OkButton", "OK", Anchor::BottomLeft, {40, -30}, {220, 70}, Style::panel(),
                              "check", 30);
    sound(failOk);
    failOk.onClick.bind(bs, "onUnSuccessfulPanelOkButtonClick");
    // Esc presses OK here and so declines the offer; FREE COINS has no role and must be picked.
    failOk.role = Button::Role::Cancel;
    Button& earn = b.button(*fail.body, "FreeCoinsButton", "FREE COINS", Anchor::BottomRight, {-40, -30}, {220, 70},
                            Style::accent(), "video", 24);
    sound(earn);
    // Pairs OK's handler with the one behind the badge's plus, so both ways to the free coins
    // share the same code.
    earn.onClick.bind(bs, "onUnSuccessfulPanelOkButtonClick");
    earn.onClick.bind(bs, "onFreeCoinsPanelClick");
    bs.UnSuccessfulPurchasePanel = fail.root;

    Text* amount = nullptr;
    // The panel hands its amount text back through the pointer, so totalCash1 can be set only
    // after this call.
    bs.freeCoinsPanel = &freeCoinsPanel(c, screen, bs, "onFreeCoinsPanelBackClick", &amount);
    bs.totalCash1 = amount;

    screen.setActive(false);
    return screen;
}

}  // namespace cb::menu
