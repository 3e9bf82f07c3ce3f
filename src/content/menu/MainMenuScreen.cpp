/*
 * Builds the home screen together with its settings, about, exit, free coins and avatar panels. A
 * MainMenuManager and an Avatarselection on the screen receive the widgets as fields, and the
 * buttons call them by method name. The manager is added before anything that is bound to it, and
 * the panels come after the home screen's own parts so that they lie on top. The level screen is
 * joined on afterwards by linkMainMenu().
 */
#include "ads/ExitSetingAds.h"
#include "ads/SidePannal.h"
#include "content/FitToCanvas.h"
#include "content/KeepClear.h"
#include "content/DisplaySettingsUi.h"
#include "content/menu/MenuScreens.h"
#include "menus/Avatarselection.h"
#include "menus/MainMenuManager.h"
#include "shell/DisplaySettingsPanel.h"
#include "shell/sceneSwitchManager.h"

namespace cb::menu {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

namespace {

// The four drivers: shirt and hair colours of a simple portrait.
struct Driver {
    Color shirt, hair, skin;
};
// A driver's place here is used throughout: entry 0 is drawn as "Avatar1" on the home screen and
// in the avatar panel, where its button passes 1.
const Driver kDrivers[4] = {
    {Color::bytes(52, 152, 219), Color::bytes(60, 40, 30), Color::bytes(240, 200, 165)},
    {Color::bytes(231, 76, 60), Color::bytes(230, 190, 90), Color::bytes(250, 215, 185)},
    {Color::bytes(46, 204, 113), Color::bytes(25, 25, 30), Color::bytes(160, 110, 75)},
    {Color::bytes(155, 89, 182), Color::bytes(120, 60, 30), Color::bytes(205, 150, 110)},
};

// All parts are scaled from size, so the same drawing serves the picks at 140 and the home screen
// at 92. The order is the depth, with the face laid over the hair. At size 100 the hair's disc
// reaches 34 above the centre and the face's 24, which leaves 10 of hair on top.
GameObject& portrait(UiBuilder& b, GameObject& parent, const std::string& name, const Driver& d, float size) {
    Image& frame = b.image(parent, name, Anchor::Center, {0, 0}, {size, size}, Color::bytes(235, 240, 248));
    frame.shape = Image::Shape::Circle;
    GameObject& f = frame.gameObject();
    Image& body = b.image(f, "Shirt", Anchor::Bottom, {0, -size * 0.06f}, {size * 0.62f, size * 0.34f}, d.shirt);
    body.cornerRadius = size * 0.16f;
    Image& hair = b.image(f, "Hair", Anchor::Center, {0, -size * 0.12f}, {size * 0.44f, size * 0.44f}, d.hair);
    hair.shape = Image::Shape::Circle;
    Image& face = b.image(f, "Face", Anchor::Center, {0, -size * 0.06f}, {size * 0.36f, size * 0.36f}, d.skin);
    face.shape = Image::Shape::Circle;
    return f;
}

// One option of a radio pair, bound to the click and its handler.
void radioOption(MenuContext& c, GameObject& parent, const std::string& name, const std::string& label, glm::vec2 at,
                 MainMenuManager& mm, const char* handler, Ref<GameObject>& selected, Ref<GameObject>& unselected) {
    // Nothing here ties the two options of a pair together. The manager receives the objects of
    // both through selected and unselected, and its handlers have to keep them in step.
    Button& btn = c.b.radioOption(parent, name, label, Anchor::Top, at, selected, unselected);
    clickSound(c, btn);
    btn.onClick.bind(mm, handler);
}

// Centred 250 left of the middle and 200 wide, a label ends at -150. The leftmost controls, the
// sliders' low buttons, start at -116.
Text& rowLabel(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& text, float y) {
    return b.text(parent, name, text, Anchor::Top, {-250, y}, {200, 44}, 26, Style::textDark(), Text::Align::Left, true);
}

// Fills one card with four pages. The general page works through mm's handlers, while graphics and
// accessibility each carry a DisplaySettingsPanel of their own. DONE belongs to the card and not
// to a page, so it stays in reach on all of them.
void settingsPanel(MenuContext& c, GameObject& screen, MainMenuManager& mm) {
    UiBuilder& b = c.b;
    Card s = modalCard(b, screen, "SettingsPanel", "Settings", {760, 580}, Style::info());
    // This goes on the root, the object mm holds as the panel, while KeepClear goes on the card,
    // the part that has to stay clear of the banners.
    s.root->addComponent<SidePannal>();
    // Clear of the large banner it brings and of the menu's own banner at the top.
    s.body->addComponent<ui::KeepClear>().slots = {ui::slots::BottomLeftLarge, ui::slots::Smart};
    mm.settingsPanel = s.root;
    GameObject& card = *s.body;
    SettingsPages pages = settingsPages(b, card);

    // --- driving and sound ------------------------------------------------------------------
    GameObject& general = addSettingsPage(c, pages, "General", "GENERAL");
    rowLabel(b, general, "DriveLabel", "Drive side", 6);
    radioOption(c, general, "LeftDrive", "LEFT", {30, 0}, mm, "onLeftDriveRadioClick", mm.selectedLeftDrivePanel,
                mm.unselectedLeftDrivePanel);
    radioOption(c, general, "RightDrive", "RIGHT", {230, 0}, mm, "onRightDriveRadioClick", mm.selectedRightDrivePanel,
                mm.unselectedRightDrivePanel);
    rowLabel(b, general, "SteeringLabel", "Steering", 68);
    radioOption(c, general, "SteeringWheelMode", "WHEEL", {30, 62}, mm, "onSteeringModeClick", mm.selectedSteering,
                mm.unSelectedSteering);
    radioOption(c, general, "ArrowsMode", "ARROWS", {230, 62}, mm, "onArrowsModeClick", mm.selectedArrows,
                mm.UnselectedArrows);

    // A slider with a button at each end that jumps it there.
    auto sliderRow = [&](const std::string& name, const std::string& label, float y, const char* handler,
                         Ref<Slider>& field) -> Slider& {
        // The children's names are made from name: "Volume" gives VolumeLabel, VolumeMinButton,
        // VolumeSlider and VolumeMaxButton. Both end buttons call the same handler, the low one
        // with 0 and the high one with 1.
        rowLabel(b, general, name + "Label", label, y);
        Button& low = b.iconButton(general, name + "MinButton", "close", Anchor::Top, {-90, y - 4}, 52, Style::panel());
        clickSound(c, low);
        low.onClick.bind(mm, handler, 0);
        Slider& slider = b.slider(general, name + "Slider", Anchor::Top, {130, y + 8}, {330, 30});
        Button& high = b.iconButton(general, name + "MaxButton", "plus", Anchor::Top, {340, y - 4}, 52, Style::good());
        clickSound(c, high);
        high.onClick.bind(mm, handler, 1);
        field = &slider;
        return slider;
    };
    Slider& volume = sliderRow("Volume", "Volume", 134, "setMusicVolume", mm.volumeSlider);
    // A drag hands over the slider's current value, where the end buttons pass a fixed one.
    volume.onValueChanged.bindDynamic(mm, "Sound");
    // The slider starts at full without telling its listeners, so building the panel does not
    // count as the player moving it.
    sliderRow("Effects", "Effects", 196, "setFxVolume", mm.fxSlider).setValueWithoutNotify(1);

    rowLabel(b, general, "MusicLabel", "Music", 264);
    // The labels read as states and the handlers as actions: the button reading MUSIC OFF is bound
    // to onSoundOnButtonClick, the one reading MUSIC ON to onSoundOffButtonClick. They lie on the
    // same spot, so only one may be active at a time.
    Button& on = b.button(general, "SoundOnButton", "MUSIC OFF", Anchor::Top, {130, 258}, {260, 56},
                          Color::bytes(210, 214, 222), "music", 24);
    clickSound(c, on);
    on.onClick.bind(mm, "onSoundOnButtonClick");
    Button& off = b.button(general, "SoundOffButton", "MUSIC ON", Anchor::Top, {130, 258}, {260, 56}, Style::good(),
                           "music", 24);
    clickSound(c, off);
    off.onClick.bind(mm, "onSoundOffButtonClick");
    off.gameObject().setActive(false);
    mm.soundButtonOn = &on;
    mm.soundButtonOff = &off;

    // --- keys and pad buttons ----------------------------------------------------------------
    controlsPage(c, addSettingsPage(c, pages, "Controls", "CONTROLS"));

    // --- graphics and accessibility: each choice stored at once, shown as stored on opening
    auto sound = [&c](Button& btn) { clickSound(c, btn); };
    GameObject& graphics = addSettingsPage(c, pages, "Graphics", "GRAPHICS");
    // The rows are made by a shared helper that knows nothing of this menu; passing sound in gives
    // their buttons the same click as the rest.
    ui::graphicsRows(b, graphics, 0, graphics.addComponent<DisplaySettingsPanel>(), sound);
    GameObject& access = addSettingsPage(c, pages, "Accessibility", "ACCESSIBILITY");
    ui::accessibilityRows(b, access, 0, access.addComponent<DisplaySettingsPanel>(), sound);

    Button& close = b.button(card, "CloseButton", "DONE", Anchor::Bottom, {0, -26}, {220, 64}, Style::good(), "check", 28);
    clickSound(c, close);
    close.onClick.bind(mm, "backFromSettingsPanel");
    // Esc presses DONE; the card has no second button that would drop the changes.
    close.role = Button::Role::Cancel;

}

// The libraries the game is built on, with their licences; the full texts ship with the
// package (its copyright file) and with each library's own package.
struct Library {
    const char* name;
    const char* licence;
};
// Two to a row, the eight entries fill the 144 high group in aboutPanel() with four rows of 36. A
// ninth needs a taller group: a fifth row would end at 444, and the BACK button starts at 450 on
// the 540 high card.
const Library kLibraries[] = {
    {"SDL 2", "zlib licence"},        {"libepoxy", "MIT licence"},          {"Bullet Physics", "zlib licence"},
    {"SQLite", "public domain"},      {"stb", "public domain / MIT"},      {"GLM", "MIT licence"},
    {"JSON for Modern C++", "MIT licence"}, {"DejaVu fonts", "Bitstream Vera licence"},
};

// The texts are placed by fixed distances from the card's top and the buttons from its bottom, so
// nothing moves by itself when a text grows. The opening paragraph, for one, has the space from
// 100 to 160 before the version line starts at 164.
void aboutPanel(MenuContext& c, GameObject& screen, MainMenuManager& mm) {
    UiBuilder& b = c.b;
    // Short enough for a wide window's low canvas, and below the menu's top banner.
    Card a = modalCard(b, screen, "AboutUsPanel", "About City Bus", {960, 540}, Style::info());
    a.body->addComponent<ui::KeepClear>().slots = {ui::slots::Smart};
    mm.aboutUsPanel = a.root;
    b.text(*a.body, "About",
           "Drive the city's buses through day, autumn, snow and night. Pick up your passengers, "
           "drop them off and make it back before the clock runs out.",
           Anchor::Top, {0, 100}, {860, 60}, 24, Style::textDark());
    b.text(*a.body, "Version", std::string("Version ") + CITYBUS_VERSION, Anchor::Top, {0, 164}, {860, 30}, 22,
           Style::textDark(), Text::Align::Center, true);
    b.text(*a.body, "Credits",
           "Made by the City Bus team. Every picture, model and sound is made by the game's own code.",
           Anchor::Top, {0, 196}, {860, 30}, 20, Style::textDark());
    b.text(*a.body, "LicencesTitle", "Built with", Anchor::Top, {0, 232}, {860, 28}, 22, Style::textDark(),
           Text::Align::Center, true);
    GameObject& list = b.group(*a.body, "Licences", Anchor::Top, {0, 264}, {860, 144});
    for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
        // Even places go left and odd ones right, and i / 2 drops the remainder to give the row.
        // Entry 5 is in the right column at y = 72.
        const float x = i % 2 == 0 ? -215.0f : 215.0f;
        const float y = 36.0f * float(i / 2);
        b.text(list, "Library" + std::to_string(i), std::string(kLibraries[i].name) + " - " + kLibraries[i].licence,
               Anchor::Top, {x, y}, {420, 34}, 20, Style::textDark());
    }
    Button& mail = b.button(*a.body, "EmailButton", "WRITE TO US", Anchor::BottomLeft, {40, -28}, {260, 60},
                            Style::info(), "", 24);
    clickSound(c, mail);
    // The subject is bound as a std::string, so the binding is given the text itself and not a
    // pointer to characters.
    mail.onClick.bind(mm, "SendEmail", std::string("City Bus feedback"));
    Button& privacy = b.button(*a.body, "PrivacyButton", "PRIVACY", Anchor::BottomRight, {-40, -28}, {260, 60},
                               Style::panel(), "lock", 24);
    clickSound(c, privacy);
    privacy.onClick.bind(mm, "onPrivacyPolicyButtonClick");
    Button& close = b.button(*a.body, "CloseButton", "BACK", Anchor::Bottom, {0, -26}, {220, 64}, Style::good(), "back", 28);
    clickSound(c, close);
    close.onClick.bind(mm, "onAboutUsBackClick");
}

// Asks before leaving and shows the player's coins once more. The card only collects the answer:
// both buttons hand the press to mm, which also holds the root to open and close it.
void exitPanel(MenuContext& c, GameObject& screen, MainMenuManager& mm) {
    UiBuilder& b = c.b;
    Card e = modalCard(b, screen, "ExitPanel", "Leave City Bus?", {620, 380}, Style::bad());
    e.root->addComponent<ExitSetingAds>();
    mm.exitConfirmationPanel = e.root;
    b.text(*e.body, "Note", "Your coins wait for you:", Anchor::Top, {-60, 130}, {360, 44}, 26, Style::textDark(),
           Text::Align::Right);
    b.image(*e.body, "CoinIcon", Anchor::Top, {150, 130}, {36, 36}, Style::accent(), "coin");
    // The third of the manager's amount texts, after the badge on the home screen and the one in
    // the free coins panel. The "0" is only what it holds until the manager writes to it.
    mm.totalCashText2 = &b.text(*e.body, "Amount", "0", Anchor::Top, {230, 130}, {120, 44}, 28, Style::textDark(),
                                Text::Align::Left, true);
    Button& yes = b.button(*e.body, "YesButton", "YES", Anchor::BottomLeft, {40, -30}, {220, 70}, Style::bad(), "check", 30);
    clickSound(c, yes);
    yes.onClick.bind(mm, "onYesButtonClick");
    Button& no = b.button(*e.body, "NoButton", "NO", Anchor::BottomRight, {-40, -30}, {220, 70}, Style::good(), "close", 30);
    clickSound(c, no);
    no.onClick.bind(mm, "onNoButtonClick");
    // Esc on the home screen opens this card, so a second Esc answers NO and goes back instead of
    // leaving the game.
    no.role = Button::Role::Cancel;
}

// Must run after the screen's manager has its TextofAvatar, which is looked up below to carry the
// typed name over. It fills av's rings, name field, hint and panel, so av is not ready for use
// before it returns.
void avatarPanel(MenuContext& c, GameObject& screen, Avatarselection& av) {
    UiBuilder& b = c.b;
    GameObject& root = b.modal(screen, "AvatarPanel", Color::bytes(14, 22, 40, 245));
    Image& card = b.panel(root, "Card", Anchor::Center, {0, 0}, {940, 560}, Style::panelLight(), 28);
    card.borderColor = Style::accent();
    card.borderWidth = 4;
    GameObject& body = card.gameObject();
    b.text(body, "Title", "Welcome, driver!", Anchor::Top, {0, 44}, {880, 56}, 42, Style::textDark(),
           Text::Align::Center, true);
    b.text(body, "Hint", "Pick your face and tell us your name.", Anchor::Top, {0, 96}, {880, 40}, 26, Style::textDark());
    GameObject* chosen[4];
    for (int i = 0; i < 4; ++i) {
        // Steps of 190 from -285 put the four faces at -285, -95, 95 and 285, even about the
        // middle of the card.
        Button& pick = b.button(body, "Avatar" + std::to_string(i + 1), "", Anchor::Center,
                                {-285.0f + 190.0f * static_cast<float>(i), -40}, {160, 160}, Color::bytes(210, 214, 222));
        portrait(b, pick.gameObject(), "Portrait", kDrivers[i], 140).getComponent<Image>()->raycastTarget = false;
        // A ring around the face picked last, so the player sees the choice was taken.
        Image& ring = b.image(pick.gameObject(), "Chosen", Anchor::Center, {0, 0}, {176, 176}, Color::clear());
        // The fill is clear, so only the border is seen. At 176 round a button of 160 the ring
        // stands out 8 on each side and still leaves 14 to the next ring.
        ring.cornerRadius = 26;
        ring.borderColor = Style::accent();
        ring.borderWidth = 6;
        ring.raycastTarget = false;
        ring.gameObject().setActive(false);
        clickSound(c, pick);
        // The handler counts from 1 and the arrays from 0: the third face passes 3 and its ring is
        // chosen[2].
        pick.onClick.bind(av, "Avatarsel", i + 1);
        chosen[i] = &ring.gameObject();
    }
    // The rings go over in the order of the faces, so a ring's index is the number its button
    // passes, less one.
    for (GameObject* ring : chosen) av.chosenMarks.push_back(ring);
    b.text(body, "NameLabel", "Name", Anchor::Center, {-300, 100}, {160, 50}, 30, Style::textDark(), Text::Align::Left, true);
    InputField& field = b.inputField(body, "NameField", Anchor::Center, {60, 100}, {520, 60}, "Your name");
    field.onValueChanged.bind(av, "SOnValueChange");
    field.onEndEdit.bind(av, "OnEndEdit");
    av.name = &field;
    Text& hint = b.text(body, "NameHint", "Type your name to go on.", Anchor::Center, {60, 146}, {520, 36}, 24,
                        Style::bad(), Text::Align::Left, true);
    // The hint is a warning in the colour for bad news, so it stays hidden until av has a reason
    // to show it.
    hint.gameObject().setActive(false);
    av.nameHint = &hint.gameObject();
    // The home screen reads the stored name only when it first shows: the name just typed
    // goes onto it as the edit ends (the same text the edit stores).
    if (Text* shown = screen.getComponent<MainMenuManager>()->TextofAvatar.get())
        field.onEndEdit.addListener(*shown, [shown](std::string text) { shown->text = std::move(text); });
    Button& next = b.button(body, "NextButton", "NEXT", Anchor::Bottom, {0, -30}, {260, 72}, Style::good(), "next", 32);
    clickSound(c, next);
    next.onClick.bind(av, "OnNext");
    next.role = Button::Role::Confirm;
    // av holds the modal's root and not the card, so closing it takes the dark backdrop away as
    // well.
    av.Avatarselectionn = &root;
}

}  // namespace

// Unlike the garage and level builders, this one returns its screen active. The manager's
// LevelSlect is still unset at that point, so linkMainMenu() has to follow once the level screen
// exists.
GameObject& buildMainMenuScreen(MenuContext& c) {
    UiBuilder& b = c.b;
    GameObject& screen = b.fill(c.canvas, "MainMenu");
    auto& mm = screen.addComponent<MainMenuManager>();
    mm.Mainmenu = &screen;
    mm.MainAudio = c.music;
    mm.rateUsLink = c.links.storePage;
    mm.moreAppsLink = c.links.developerPage;
    mm.privacyPolicyLink = c.links.privacyPolicy;
    backdrop(b, screen, Color::bytes(36, 72, 128), Color::bytes(54, 96, 160));

    // --- the player: avatar and name, and the coins --------------------------------------
    // 340 wide: a top banner on a 5:4 window starts just past it.
    Image& who = b.panel(screen, "Player", Anchor::TopLeft, {24, 20}, {340, 100}, Style::panel(), 50);
    // The driver card opens the avatar panel again, to change the name or the face.
    Button& card = who.gameObject().addComponent<Button>();
    clickSound(c, card);
    // The icon lets the press through, so a click on it reaches the card's button beneath.
    b.image(who.gameObject(), "Edit", Anchor::Right, {-18, 0}, {30, 30}, Style::accent(), "settings").raycastTarget = false;
    GameObject& frame = b.group(who.gameObject(), "Avatars", Anchor::Left, {4, 0}, {92, 92});
    std::vector<Ref<GameObject>> avatars;
    for (int i = 0; i < 4; ++i) {
        GameObject& p = portrait(b, frame, "Avatar" + std::to_string(i + 1), kDrivers[i], 92);
        // The portraits lie on one another in the same frame, so just one may be active; the first
        // is shown to begin with.
        p.setActive(i == 0);
        avatars.push_back(&p);
    }
    mm.Avatars = avatars;
    b.text(who.gameObject(), "Caption", "DRIVER", Anchor::Left, {110, -20}, {230, 30}, 20, Style::accent(),
           Text::Align::Left, true);
    // Has to be set before avatarPanel() runs: with no text here, that function skips the listener
    // which copies a newly typed name onto the card.
    mm.TextofAvatar = &b.text(who.gameObject(), "PlayerName", "", Anchor::Left, {110, 14}, {200, 44}, 30,
                              Style::textLight(), Text::Align::Left, true);
    CoinBadge coins = coinBadge(b, screen, Anchor::TopRight, {-24, 30});
    mm.totalCashText = coins.amount;
    clickSound(c, *coins.plus);
    coins.plus->onClick.bind(mm, "onCoinsPanelClick");

    // --- the game's name and the way in ----------------------------------------------------
    // Placed from the centre with PLAY, as one block: from the top, a wide phone's short
    // canvas brought PLAY up under the title.
    b.image(screen, "Logo", Anchor::Center, {0, -145}, {130, 130}, Style::accent(), "bus");
    // The logo spans -210 to -80 about the centre, the title -80 to 20 and PLAY 40 to 140. Moving
    // one of them means moving the others with it.
    Text& title = b.text(screen, "Title", "CITY BUS", Anchor::Center, {0, -30}, {700, 100}, 84, Style::textLight(),
                         Text::Align::Center, true);
    title.shadow = true;
    Button& play = b.button(screen, "PlayButton", "PLAY", Anchor::Center, {0, 90}, {340, 100}, Style::good(), "play", 46);
    clickSound(c, play);
    play.onClick.bind(c.switcher, "turnOnModule", 2);
    play.role = Button::Role::Confirm;

    // --- links along the bottom -----------------------------------------------------------
    GameObject& bar = b.group(screen, "Links", Anchor::Bottom, {0, -84}, {1240, 60});
    bar.addComponent<ui::FitToCanvas>();  // seven buttons wide: narrower windows shrink the row
    struct Link {
        const char* name;
        const char* label;
        const char* icon;
        // The method's name as text, looked up on the manager when it is bound; the compiler does
        // not notice a misspelt one.
        const char* handler;
        Color color;
    };
    const Link links[] = {
        {"SettingsButton", "SETTINGS", "settings", "onSettingsPanelClick", Style::info()},
        {"RateUsButton", "RATE US", "star", "onRateUsButtonClick", Style::accent()},
        {"MoreAppsButton", "MORE GAMES", "plus", "onMoreAppsButtonClick", Style::panel()},
        {"PrivacyPolicyButton", "PRIVACY", "lock", "onPrivacyPolicyButtonClick", Style::panel()},
        {"ShareGameButton", "SHARE", "", "shareGameButton", Color::bytes(142, 68, 173)},
        {"AboutUsButton", "ABOUT", "", "onAboutUsClick", Style::panel()},
        {"ExitButton", "EXIT", "close", "OnExitButtonClick", Style::bad()},
    };
    // The count goes with the entries of links, and the two must be changed together.
    for (int i = 0; i < 7; ++i) {
        const Link& l = links[i];
        // Each button is 164 wide with a gap of 12, hence the step of 176. The last starts at 8 +
        // 6 * 176 = 1064 and ends at 1228, inside the bar's 1240; an eighth would need a wider
        // bar.
        Button& btn = b.button(bar, l.name, l.label, Anchor::Left, {8.0f + 176.0f * static_cast<float>(i), 0}, {164, 58},
                               l.color, l.icon, 20);
        clickSound(c, btn);
        btn.onClick.bind(mm, l.handler);
        // Esc on the home screen asks whether to leave, as desktop games do.
        if (std::string_view(l.name) == "ExitButton") btn.role = Button::Role::Cancel;
    }
    Button& mail = b.button(screen, "EmailButton", "E-MAIL", Anchor::TopRight, {-270, 36}, {130, 50}, Style::info(), "", 20);
    clickSound(c, mail);
    mail.onClick.bind(mm, "SendEmail", std::string("City Bus feedback"));

    // The helper is given mm as the target for its buttons, as the garage gives it its
    // BusSelection. It returns the texts, which are then stored in the manager's fields.
    SocialTexts social = socialButtons(b, screen, mm, c.links, Anchor::Right, {-24, -10});
    assignSocialTexts(mm, social);

    // --- side panels, over everything above -------------------------------------------------
    settingsPanel(c, screen, mm);
    Text* coinsAmount = nullptr;
    // The amount text comes back through coinsAmount, so it can be passed on only after the call.
    mm.coinsPanel = &freeCoinsPanel(c, screen, mm, "backFromCoinsPanel", &coinsAmount);
    mm.totalCashText1 = coinsAmount;
    aboutPanel(c, screen, mm);
    exitPanel(c, screen, mm);

    // The first start opens on the avatar panel; later starts close it at once.
    auto& av = screen.addComponent<Avatarselection>();
    av.MainMenu = &screen;
    avatarPanel(c, screen, av);
    // Bound only here because av does not exist yet when the card is made.
    card.onClick.bind(av, "openAvatarPanel");
    return screen;
}

// Joins two screens that are built separately. mainMenu must be the object buildMainMenuScreen()
// returned, since the manager is looked up on it and used without a check.
void linkMainMenu(GameObject& mainMenu, GameObject& levelSelection) {
    mainMenu.getComponent<MainMenuManager>()->LevelSlect = &levelSelection;
}

}  // namespace cb::menu
