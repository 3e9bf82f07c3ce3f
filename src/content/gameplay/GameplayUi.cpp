/*
 * Builds the driving screen in one pass: the HUD, four layouts of driving controls, the objective,
 * refuel, outcome, rating and pause cards, and the covers shown while waiting. Small helpers make
 * the repeated pieces, and buildGameplayUi hangs them on one canvas, binds clicks to GameManager
 * handlers by name and registers keys with DrivingShortcuts. What it builds is reported in two
 * ways, through GameManager's own fields and through the returned parts, and some objects go to
 * both. Order matters twice: later siblings are drawn over earlier ones, and the driving controls
 * are collected in a fixed sequence.
 */
#include "content/gameplay/GameplayUi.h"

#include "common/PrefKeys.h"
#include "content/DisplaySettingsUi.h"
#include "content/FitToCanvas.h"
#include "content/KeepClear.h"
#include "content/UiBuilder.h"
#include "content/gameplay/ColourCues.h"
#include "content/gameplay/FlashFade.h"
#include "content/models/IndicatorBlink.h"
#include "level/GameManager.h"
#include "platform/core/PreferenceStore.h"
#include "platform/drive/DashboardIndicator.h"
#include "platform/drive/OnScreenInput.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/Animator.h"
#include "platform/tween/PunchTween.h"
#include "vehicle/DrivingShortcuts.h"
#include "vehicle/EngineStartButton.h"
#include "vehicle/Speedometer.h"

namespace cb {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

namespace {

// A centred card over a shade that blocks the driving screen.
struct Card {
    // The full-screen shade with everything on it; this is the object to switch on and off,
    // because hiding only the body would leave the shade blocking the screen.
    GameObject* root;
    // The card itself, which texts, rows and buttons take as their parent so that they are placed
    // from its edges and move with it.
    GameObject* body;
};
// Returns plain pointers into the object tree, so a Card owns nothing and can be dropped once its
// fields have been copied out. The accent colours only the border; the card's face is the same for
// every caller.
Card modalCard(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& title,
               glm::vec2 size, Color accent = Style::accent()) {
    GameObject& root = b.modal(parent, name);
    Image& card = b.panel(root, "Card", Anchor::Center, {0, 0}, size, Style::panelLight(), 28);
    card.borderColor = accent;
    card.borderWidth = 4;
    // The title keeps 20 units free on each side: a card 640 wide gets a title 600 wide. It takes
    // the band from 44 to 100, so content placed from the top has to begin below that.
    b.text(card.gameObject(), "Title", title, Anchor::Top, {0, 44}, {size.x - 40, 56}, 40, Style::textDark(),
           Text::Align::Center, true);
    // Hidden before the caller adds any content. The children keep their own active flags, so a
    // button that must start hidden inside a visible card has to be switched off separately.
    root.setActive(false);
    return {&root, &card.gameObject()};
}

// The pause and failure panels show the large bottom-left banner, and the level's top-left
// one stays up with them.
void keepClearOfPanelBanner(GameObject& card) {
    // Callers pass the card's body and not its root, so the card moves out of the banner's way
    // while the shade goes on covering the whole screen.
    card.addComponent<ui::KeepClear>().slots = {ui::slots::BottomLeftLarge, ui::slots::TopLeft};
}

// Adds one label and figure line to a card and returns the figure, which is the part that changes
// during play. The figure takes the given name itself and the group around it gets "Row" added, so
// a search for the name finds the text.
Text& row(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& label, float y,
          const std::string& icon = "") {
    // The 440 units are fully shared out: the icon runs from 26 to 60, the label from 70 to 280,
    // and the figure from 280 to 430. Widening one of them makes it run into its neighbour.
    GameObject& r = b.group(parent, name + "Row", Anchor::Top, {0, y}, {440, 44});
    // The label on the left, the figure on the right, each in its own room.
    b.text(r, "Label", label, Anchor::Left, {70, 0}, {210, 44}, 28, Style::textDark(), Text::Align::Left);
    // Without an icon the label still starts at 70, so rows with and without one line up under
    // each other.
    if (!icon.empty()) b.image(r, "Icon", Anchor::Left, {26, 0}, {34, 34}, Style::accent(), icon);
    return b.text(r, name, "0", Anchor::Right, {-10, 0}, {150, 44}, 30, Style::textDark(), Text::Align::Right, true);
}

// One option of a radio pair, bound to its handler and the click.
void radioOption(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& label, Anchor a,
                 glm::vec2 at, GameManager& gm, const char* handler, Ref<GameObject>& selected,
                 Ref<GameObject>& unselected) {
    // The builder fills selected and unselected, which are references to GameManager's fields.
    // That lets the game later switch the marks of both options in a pair, since nothing here
    // turns one option off when the other is chosen.
    Button& btn = b.radioOption(parent, name, label, a, at, selected, unselected);
    btn.onClick.bind(gm, handler);
    btn.onClick.bind(gm, "playButtonClickSound");
}

// The key (or pad button) that presses a control, in a small cap on its corner; the
// shortcuts component keeps the letter up to date with the player's bindings.
Text& keyTag(UiBuilder& b, Button& control, Anchor corner = Anchor::TopRight, glm::vec2 at = {6, -6}) {
    // The default offset of 6 to the right and 6 up lets the cap stick out over the control's
    // corner, so it covers little of the icon.
    Image& cap = b.image(control.gameObject(), "KeyTag", corner, at, {34, 24}, Color::bytes(12, 16, 26, 230));
    cap.cornerRadius = 7;
    cap.borderColor = Color::bytes(255, 255, 255, 140);
    // The text is created empty and returned, because the letter comes from whoever receives it:
    // callers pass it straight on to DrivingShortcuts.
    cap.borderWidth = 1.5f;
    Text& t = b.text(cap.gameObject(), "Key", "", Anchor::Center, {0, 0}, {34, 24}, 15, Style::textLight(),
                     Text::Align::Center, true);
    // The letter takes no pointer hits, so it cannot catch a press meant for the control under it.
    t.raycastTarget = false;
    return t;
}

// A word under a dashboard button, so that its icon needs no guessing.
void caption(UiBuilder& b, Button& control, const std::string& word) {
    // The text is 18 high and hangs 19 below the button's bottom edge, so it starts one unit under
    // the button and does not cover the icon.
    Text& t = b.text(control.gameObject(), "Caption", word, Anchor::Bottom, {0, 19}, {96, 18}, 14, Style::textLight(),
                     Text::Align::Center, true);
    t.shadow = true;
    t.raycastTarget = false;
}

// A button with an icon and no label. The steering arrows and the hand brake are made with it too,
// so a change here reaches more than the two foot pedals.
Button& pedal(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& icon, Anchor a,
              glm::vec2 at, glm::vec2 size, Color c) {
    Button& p = b.button(parent, name, "", a, at, size, c, icon);
    return p;
}

}  // namespace

// Handlers are given as strings, so the compiler does not notice when a GameManager method is
// renamed; the name has to be changed here as well. Some buttons, such as the camera's or the
// failure card's RETRY, get only their click sound here. They are handed out in the parts, and
// their main action is not bound in this function.
GameplayUiParts buildGameplayUi(World& world, GameManager& gm) {
    UiBuilder b(world);
    GameplayUiParts parts;
    GameObject& canvas = b.canvas("GameplayCanvas", 0);
    auto& onScreen = canvas.addComponent<OnScreenInput>();
    // Collects the keyboard and pad side of the screen. bind takes an action together with the
    // button it presses and the cap that names the key, while showKey takes only the cap, for
    // controls whose key press does not come through this component's button bindings.
    auto& keys = canvas.addComponent<DrivingShortcuts>();
    using Kind = DrivingShortcuts::Kind;
    gm.canvas = &canvas;
    parts.canvas = &canvas;

    // --- the driving screen's fixed parts ----------------------------------------------
    GameObject& hud = b.fill(canvas, "HUD");
    // Names on signs and the stop's marker belong to the view: drawn under every control.
    GameObject& inView = b.fill(hud, "InView");
    gm.levelNumberText = &b.text(hud, "LevelTitle", "Level 1", Anchor::Top, {0, 20}, {400, 40}, 30,
                                 Style::textLight(), Text::Align::Center, true);
    gm.levelNumberText->shadow = true;
    // The bar leaves an even rim of 6 in the panel: 6 + 368 + 6 = 380 across, and 6 + 34 + 6 = 46
    // down. Both corner radii are half the height, 17 and 23, which gives the round ends; a change
    // of height needs the radius changed with it.
    Image& timerPanel = b.panel(hud, "TimerPanel", Anchor::Top, {0, 70}, {380, 46}, Style::panel(), 23);
    Image& bar = b.image(timerPanel.gameObject(), "TimeBar", Anchor::Left, {6, 0}, {368, 34}, Style::good());
    bar.fill = Image::Fill::Horizontal;
    bar.cornerRadius = 17;
    parts.timeBar = &bar;
    // Created after the bar under the same parent, so the digits are drawn on top of it at any
    // fill.
    parts.timerText = &b.text(timerPanel.gameObject(), "TimerText", "--:--", Anchor::Center, {0, 0}, {200, 40}, 28,
                              Style::textLight(), Text::Align::Center, true);

    // The minimap, the pause button and the fuel gauge sit below the two top corner banners
    // that the level shows from its start.
    GameObject& mapFrame = b.panel(hud, "CompleteMiniMap", Anchor::TopLeft, {20, 62}, {220, 220}, Style::panel(), 18).gameObject();
    gm.completeMiniMap = &mapFrame;
    // The map is 204 in a frame of 220, which leaves a border of 8 on each side.
    GameObject& map = b.group(mapFrame, "MiniMap", Anchor::Center, {0, 0}, {204, 204});
    map.addComponent<Minimap>();
    gm.miniMap = &map;

    // The pause button spans 62 to 138 from the top, and the fuel gauge starts at 158, 20 below
    // it. Moving or resizing the button means moving the gauge as well.
    Button& pause = b.iconButton(hud, "PauseButton", "pause", Anchor::TopRight, {-20, 62}, 76, Style::accent());
    pause.onClick.bind(gm, "playButtonClickSound");
    pause.onClick.bind(gm, "onPauseButtonClick");
    // Esc, P or the pad's start button pause while driving; the same keys resume.
    pause.role = Button::Role::Cancel;
    keys.showKey(Action::Pause, keyTag(b, pause, Anchor::BottomLeft, {-6, 6}));

    Image& fuelRing = b.image(hud, "FuelGauge", Anchor::TopRight, {-20, 158}, {96, 96}, Color::bytes(14, 226, 0));
    fuelRing.shape = Image::Shape::Circle;
    fuelRing.fill = Image::Fill::Radial;
    parts.fuelGauge = &fuelRing;
    b.image(fuelRing.gameObject(), "Icon", Anchor::Center, {0, 0}, {44, 44}, Style::textLight(), "fuel-pump");
    // Has to come after the time bar, the fuel ring and the minimap, since it is given all three.
    // The component lookup is dereferenced without a check, which relies on the Minimap having
    // been added to this same object above.
    ColourCues::install(b, hud, bar, fuelRing, *map.getComponent<Minimap>());

    // The distance to the stop, under the map so that it moves with it.
    Image& distancePill = b.panel(mapFrame, "DistancePanel", Anchor::Bottom, {0, 46}, {150, 38}, Style::panel(), 19);
    // The pill is 38 high and hangs 46 below the frame, so it starts 8 under the map. It only
    // shows a figure and therefore lets pointer presses through.
    distancePill.raycastTarget = false;
    parts.distanceText = &b.text(distancePill.gameObject(), "DistanceText", "", Anchor::Center, {0, 0}, {140, 36}, 24,
                                 Style::textLight(), Text::Align::Center, true);

    // Speed and gear beside the fuel gauge, and the camera views' button beside the pause
    // button: the corner above the pedals, which a wide window leaves little of.
    GameObject& speedo = b.group(hud, "Speedometer", Anchor::TopRight, {-124, 150}, {160, 112});
    // Dial and gear panel fill the group's 160 units exactly: 40 for the gears, a gap of 8, and
    // 112 for the dial. The group starts 124 from the right edge, 8 beyond the fuel gauge, which
    // reaches 20 + 96 = 116. Both are centred 206 below the top.
    Image& dialBack = b.image(speedo, "DialBack", Anchor::Right, {0, 0}, {112, 112}, Style::panel());
    dialBack.shape = Image::Shape::Circle;
    Image& dial = b.image(speedo, "Dial", Anchor::Right, {0, 0}, {112, 112}, Style::info());
    dial.shape = Image::Shape::Circle;
    dial.fill = Image::Fill::Radial;
    // Starts empty, so no speed is shown before the gauge has set one.
    dial.setFillAmount(0);
    Image& dialFace = b.image(speedo, "DialFace", Anchor::Right, {-10, 0}, {92, 92}, Color::bytes(18, 26, 44));
    dialFace.shape = Image::Shape::Circle;
    // The component works through four references: the dial, the speed text and the two gear
    // letters. They are set as the pieces are built, so a piece that is moved or renamed has to
    // keep its assignment here.
    auto& gauge = speedo.addComponent<Speedometer>();
    gauge.dial = &dial;
    // The texts sit on the face, which covers all but the outer 10 units of the radial disc, (112
    // - 92) / 2, so the filled part reads as a ring around the number.
    gauge.speedText = &b.text(dialFace.gameObject(), "SpeedText", "0", Anchor::Center, {0, -10}, {90, 40}, 38,
                              Style::textLight(), Text::Align::Center, true);
    b.text(dialFace.gameObject(), "Unit", "km/h", Anchor::Center, {0, 22}, {90, 20}, 18, Color{1, 1, 1, 0.7f});
    Image& gears = b.panel(speedo, "Gear", Anchor::Left, {0, 0}, {40, 84}, Style::panel(), 14);
    gears.raycastTarget = false;
    gauge.driveGear = &b.text(gears.gameObject(), "DriveGear", "D", Anchor::Top, {0, 4}, {40, 38}, 28,
                              Style::textLight(), Text::Align::Center, true);
    gauge.reverseGear = &b.text(gears.gameObject(), "ReverseGear", "R", Anchor::Bottom, {0, -4}, {40, 38}, 28,
                                Style::textLight(), Text::Align::Center, true);
    // Centred on the pause button beside it: 68 + 32 and 62 + 38 both give 100. It starts 112 from
    // the right edge, which leaves 16 between the two.
    Button& camera = b.iconButton(hud, "CameraButton", "camera", Anchor::TopRight, {-112, 68}, 64, Style::panel());
    camera.onClick.bind(gm, "playButtonClickSound");
    keys.bind(Action::Camera, camera, Kind::Click, &keyTag(b, camera));
    parts.cameraButton = &camera.gameObject();
    parts.viewName = &b.text(hud, "ViewName", "", Anchor::Top, {0, 124}, {420, 40}, 28, Style::textLight(),
                             Text::Align::Center, true);
    parts.viewName->shadow = true;

    // The names on the signs the camera passes.
    GameObject& signs = b.fill(inView, "SignLabels");
    // The plates are made once and start hidden, to be reused for whichever names are in view.
    // signPlates keeps them in number order, so signPlates[2] is Plate2.
    for (int i = 0; i < 6; ++i) {
        Image& plate = b.image(signs, "Plate" + std::to_string(i), Anchor::Center, {0, 0}, {120, 30}, Style::info());
        plate.shape = Image::Shape::Rounded;
        plate.cornerRadius = 4;
        plate.borderColor = Style::textLight();
        plate.borderWidth = 2;
        b.text(plate.gameObject(), "Name", "", Anchor::Center, {0, 0}, {120, 30}, 18, Style::textLight(),
               Text::Align::Center, true);
        plate.gameObject().setActive(false);
        parts.signPlates.push_back(&plate.gameObject());
    }

    // The stop's marker: a pin over it in view, a pointer towards it out of view.
    GameObject& markers = b.fill(inView, "TargetMarker");
    GameObject& pin = b.group(markers, "TargetPin", Anchor::Center, {0, 0}, {52, 52});
    Image& pinBack = b.image(pin, "Back", Anchor::Center, {0, 0}, {52, 52}, Color::bytes(14, 20, 34, 200));
    pinBack.shape = Image::Shape::Circle;
    pinBack.borderColor = Style::textLight();
    pinBack.borderWidth = 3;
    parts.targetPinIcon = &b.image(pin, "Icon", Anchor::Center, {0, 0}, {30, 30}, Style::good(), "bus");
    // The pin and the edge pointer both start hidden; they are alternatives for the same stop, so
    // whoever shows one should hide the other.
    pin.setActive(false);
    GameObject& edge = b.group(markers, "TargetEdge", Anchor::Center, {0, 0}, {60, 60});
    Image& edgeBack = b.image(edge, "Back", Anchor::Center, {0, 0}, {60, 60}, Color::bytes(14, 20, 34, 200));
    edgeBack.shape = Image::Shape::Circle;
    parts.targetEdgeIcon = &b.image(edge, "Icon", Anchor::Center, {0, 0}, {34, 34}, Style::good(), "bus");
    // A turning frame around the 60-wide badge. The chevron sits at its right end, 52 - 13 = 39
    // from the centre, so turning the group carries the chevron round the badge while the bus
    // icon, a child of edge, stays upright. With no turn it points right.
    GameObject& pointer = b.group(edge, "Pointer", Anchor::Center, {0, 0}, {104, 104});
    b.image(pointer, "Chevron", Anchor::Right, {0, 0}, {26, 26}, Style::textLight(), "arrow-right");
    edge.setActive(false);
    parts.targetPin = &pin;
    parts.targetEdge = &edge;
    parts.targetPointer = &pointer;

    // Back on the road beside the minimap, below the corner banner and clear of the clock at
    // any window shape; the prompt that offers it when the bus is stuck, above the road ahead.
    Button& recover = b.iconButton(hud, "RecoveryButton", "recover", Anchor::TopLeft, {250, 64}, 64, Style::panel());
    // The button starts at 250, 10 beyond the map frame, which ends at 20 + 220 = 240. Only the
    // sound is bound here; the button itself goes out through recoveryButton.
    recover.onClick.bind(gm, "playButtonClickSound");
    caption(b, recover, "RESET");
    keys.bind(Action::Recovery, recover, Kind::Click, &keyTag(b, recover));
    parts.recoveryButton = &recover.gameObject();
    GameObject& stuck = b.panel(hud, "StuckPrompt", Anchor::Top, {0, 268}, {440, 60}, Style::accent(), 16).gameObject();
    parts.stuckText = &b.text(stuck, "Text", "", Anchor::Center, {0, 0}, {420, 56}, 22, Style::textDark(),
                              Text::Align::Center, true);
    stuck.setActive(false);
    parts.stuckPrompt = &stuck;

    // Dashboard: indicators with their blinking arrows, horn, lights, engine start, radio;
    // each with a word under it and its key on its corner.
    GameObject& dash = b.group(hud, "Dashboard", Anchor::Bottom, {0, -30}, {580, 84});
    // Between the wheel or arrows on one side and the pedals on the other, also on 4:3.
    dash.addComponent<ui::FitToCanvas>().margin = 312;
    // Builds a 72-wide dashboard button with its caption and key. Neighbours are 92 apart, which
    // is the width plus a gap of 20: 0, 92 and 184. START is 120 wide and runs from 276 to 396, so
    // the radio follows at 416 and the last indicator at 508, ending at the group's full 580.
    auto dashButton = [&](const char* name, const char* icon, float x, const char* word, Action action,
                          Kind kind = Kind::Click, Color c = Style::panel()) -> Button& {
        Button& btn = b.iconButton(dash, name, icon, Anchor::Left, {x, 0}, 72, c);
        caption(b, btn, word);
        keys.bind(action, btn, kind, &keyTag(b, btn));
        return btn;
    };
    // An indicator button: the dashboard switches the side, then the game applies the flags.
    auto indicator = [&](const char* name, const char* icon, float x, bool left) -> GameObject& {
        // The side picks the caption and the key action as well as the component's flag, so all
        // three come from the one argument and cannot disagree.
        Button& btn = dashButton(name, icon, x, left ? "LEFT" : "RIGHT",
                                 left ? Action::IndicatorLeft : Action::IndicatorRight);
        auto& d = btn.gameObject().addComponent<DashboardIndicator>();
        d.left = left;
        // Relies on iconButton making a child called "Icon" that carries an Image; neither lookup
        // is checked, so another name there would break this line at run time.
        d.icon = btn.gameObject().findChild("Icon")->getComponent<Image>();
        btn.onClick.bind(d, "press");
        // PlayReverseSound is the game's half of the press, whatever its name says. It has to stay
        // bound after press, which sets the side it is to act on.
        btn.onClick.bind(gm, "PlayReverseSound");
        return btn.gameObject();
    };
    parts.indicatorLeft = &indicator("IndicatorLeftButton", "indicator-left", 0, true);
    // Hold goes with the onPress and onRelease handlers below. The horn needs to learn of the
    // release as well, or stopHorn would not be called and the sound would have no end.
    Button& horn = dashButton("HornButton", "horn", 92, "HORN", Action::Horn, Kind::Hold);
    horn.onPress.bind(gm, "playHorn");
    horn.onRelease.bind(gm, "stopHorn");
    Button& lights = dashButton("HeadLightButton", "headlight", 184, "LIGHTS", Action::Headlights);
    lights.onClick.bind(gm, "TurnOnAndOffHeadLights");
    gm.HeadLightbutton = &lights.gameObject();
    // Not made with dashButton, because it is wider and carries its word on its face instead of
    // under it. That is why its key is bound separately further down.
    Button& start = b.button(dash, "StartButton", "START", Anchor::Left, {276, 0}, {120, 72}, Style::good());
    start.onClick.bind(gm, "StartButtonFun");
    // The component is given the label and the background image so that it can change both. The
    // lookup depends on the button builder calling the text child "Label".
    auto& engineState = start.gameObject().addComponent<EngineStartButton>();
    engineState.label = start.gameObject().findChild("Label")->getComponent<Text>();
    engineState.back = start.gameObject().getComponent<Image>();
    keys.bind(Action::EngineStart, start, Kind::Click, &keyTag(b, start));
    // The hand is 56 high and starts 52 above the button, so its lowest 4 units touch the top edge
    // it points at. It starts hidden and is switched on through GameManager's reference.
    GameObject& hand = b.image(start.gameObject(), "HandImage", Anchor::Top, {0, -52}, {56, 56}, Style::textLight(), "hand").gameObject();
    hand.addComponent<PunchTween>();
    hand.setActive(false);
    // The hint has done its work once the button is pressed.
    start.onClick.bind(hand, "SetActive", false);
    gm.HandImageOnstartButton = &hand;
    // The radio is one switch on screen: the off button shows while the music plays, the on
    // button while it is silent, each swapping for the other as it is pressed.
    Button& radioOff = dashButton("RadioOffButton", "radio", 416, "RADIO", Action::Radio, Kind::Click, Style::info());
    radioOff.onClick.bind(gm, "RadioButtonOff");
    Button& radioOn = dashButton("RadioOnButton", "radio-off", 416, "RADIO", Action::Radio);
    radioOn.onClick.bind(gm, "RadioButtonOn");
    // Each click sets both flags, the partner on and itself off. The two buttons share position
    // 416 and the same action, so exactly one of them may be active at a time; code that changes
    // the radio elsewhere has to keep the pair in step.
    radioOff.onClick.bind(radioOn.gameObject(), "SetActive", true);
    radioOff.onClick.bind(radioOff.gameObject(), "SetActive", false);
    radioOn.onClick.bind(radioOff.gameObject(), "SetActive", true);
    radioOn.onClick.bind(radioOn.gameObject(), "SetActive", false);
    // The screen therefore opens in the state where the music is taken to be playing.
    radioOn.gameObject().setActive(false);
    parts.indicatorRight = &indicator("IndicatorRightButton", "indicator-right", 508, false);

    // The dashboard's blinking arrows: dim until their animator is switched on.
    auto arrow = [&](const char* name, const char* icon, float x) -> GameObject& {
        Image& img = b.image(hud, name, Anchor::Top, {x, 80}, {70, 70}, Style::good(), icon);
        // The animator is the switch for the blinking. It is turned off before the blink component
        // is added, and GameManager receives the object itself, from which it can reach both.
        img.gameObject().addComponent<Animator>().setEnabled(false);
        auto& blink = img.gameObject().addComponent<models::IndicatorBlink>();
        blink.darkColor = Color{1, 1, 1, 0.12f};
        return img.gameObject();
    };
    // At 260 from the centre a 70-wide arrow covers 225 to 295, clear of the timer panel, whose
    // half width is 190.
    gm.LeftInd = &arrow("LeftInd", "indicator-left", -260);
    gm.RightInd = &arrow("RightInd", "indicator-right", 260);

    // --- the four driving layouts, their 18 controls in the order the slots take them ----
    GameObject& controls = b.fill(canvas, "VehicleControls");
    gm.vehicleControls = &controls;
    // Shared by both layout builders, which append to it as they run. The position in this list is
    // what identifies a control, so neither the pushes nor the four calls below may be reordered.
    std::vector<Ref<GameObject>> assign;
    auto arrowsLayout = [&](const std::string& name, bool mirrored) -> GameObject& {
        GameObject& l = b.fill(controls, name);
        const Anchor steerSide = mirrored ? Anchor::BottomRight : Anchor::BottomLeft;
        const Anchor pedalSide = mirrored ? Anchor::BottomLeft : Anchor::BottomRight;
        // Flips the sign of offsets measured from a side edge. The accelerator at -30 from the
        // right becomes +30 from the left, so each pedal keeps its distance from whichever edge it
        // stands at.
        const float s = mirrored ? -1.0f : 1.0f;
        Button& acc = pedal(b, l, "Accelerator", "accelerator", pedalSide, {-30 * s, -30}, {110, 190}, Style::good());
        Button& brk = pedal(b, l, "Brake", "brake", pedalSide, {-160 * s, -30}, {110, 130}, Style::bad());
        // The arrows are not mirrored with s, because the left arrow must stay left of the right
        // one. Normally they stand at 30 and 170 from the left edge; mirrored, at -170 and -30
        // from the right. Either way they reach 170 + 130 = 300 inwards, just inside the
        // dashboard's margin of 312, so wider arrows need a wider margin too.
        Button& right = pedal(b, l, "SteerRight", "arrow-right", steerSide, {(mirrored ? -30.0f : 170.0f), -40}, {130, 130}, Style::panel());
        Button& left = pedal(b, l, "SteerLeft", "arrow-left", steerSide, {(mirrored ? -170.0f : 30.0f), -40}, {130, 130}, Style::panel());
        // Stands above the brake: that one reaches 30 + 130 = 160 from the bottom, and this one
        // starts at 180.
        Button& hb = pedal(b, l, "HandBrake", "brake", pedalSide, {-160 * s, -180}, {110, 70}, Style::panel());
        // Five entries per arrows layout, with the right arrow before the left one: accelerator,
        // brake, right, left, hand brake.
        for (Button* x : {&acc, &brk, &right, &left, &hb}) assign.push_back(&x->gameObject());
        brk.onRelease.bind(gm, "Pressurebrakesplay");
        // Indexes 0 and 1 belong to the arrows layouts, 2 and 3 to the wheel layouts, with the
        // mirrored one second in each pair.
        parts.accelerators[mirrored ? 1 : 0] = &acc.gameObject();
        keys.bind(Action::Throttle, acc, Kind::Hold, &keyTag(b, acc));
        keys.bind(Action::Brake, brk, Kind::Hold, &keyTag(b, brk));
        // Only the cap is registered; unlike the throttle and the brake, the button itself is not
        // passed to the shortcuts.
        keys.showKey(Action::Handbrake, keyTag(b, hb));
        return l;
    };
    auto wheelLayout = [&](const std::string& name, bool mirrored) -> GameObject& {
        GameObject& l = b.fill(controls, name);
        const Anchor steerSide = mirrored ? Anchor::BottomRight : Anchor::BottomLeft;
        const Anchor pedalSide = mirrored ? Anchor::BottomLeft : Anchor::BottomRight;
        const float s = mirrored ? -1.0f : 1.0f;
        Button& acc = pedal(b, l, "Accelerator", "accelerator", pedalSide, {-30 * s, -30}, {110, 190}, Style::good());
        Button& brk = pedal(b, l, "Brake", "brake", pedalSide, {-160 * s, -30}, {110, 130}, Style::bad());
        // The wheel reaches 40 + 230 = 270 from its edge, less than the arrows do, so the arrows
        // decide how much room the dashboard has to leave.
        GameObject& wheelObj = b.group(l, "SteeringWheel", steerSide, {40 * s, -30}, {230, 230});
        auto& wheelImg = wheelObj.addComponent<Image>();
        wheelImg.shape = Image::Shape::Circle;
        // Light with a dark edge: it must read on a night street as on a sunlit one.
        wheelImg.color = Color::bytes(236, 240, 248, 200);
        wheelImg.sprite = "steering-wheel";
        wheelObj.addComponent<SteeringWheel>();
        Button& hb = pedal(b, l, "HandBrake", "brake", pedalSide, {-160 * s, -180}, {110, 70}, Style::panel());
        // Four entries per wheel layout: the wheel takes the single place that the two arrows fill
        // in the other layouts, which moves the hand brake from fifth to fourth.
        for (GameObject* x : {&acc.gameObject(), &brk.gameObject(), &wheelObj, &hb.gameObject()}) assign.push_back(x);
        brk.onRelease.bind(gm, "Pressurebrakesplay");
        parts.accelerators[mirrored ? 3 : 2] = &acc.gameObject();
        keys.bind(Action::Throttle, acc, Kind::Hold, &keyTag(b, acc));
        keys.bind(Action::Brake, brk, Kind::Hold, &keyTag(b, brk));
        keys.showKey(Action::Handbrake, keyTag(b, hb));
        return l;
    };
    // The call order fixes the indexes: 0 to 4 are the left arrows layout, 5 to 9 the right one,
    // 10 to 13 the left wheel layout and 14 to 17 the right one. The steering wheel of the left
    // layout is therefore entry 12.
    gm.controllableButtonsLeft = &arrowsLayout("ControllableButtonsLeft", false);
    gm.controllableButtonsRight = &arrowsLayout("ControllableButtonsRight", true);
    gm.steeringModeLeft = &wheelLayout("SteeringModeLeft", false);
    gm.steeringModeRight = &wheelLayout("SteeringModeRight", true);
    gm.controllableButtonsToAssign = assign;
    // Starts from the same 18 controls and then gains eight HUD pieces, 26 in all. The additions
    // go to this list only, since GameManager's list has to keep its exact slots.
    parts.drivingControls = assign;
    for (GameObject* o : {&timerPanel.gameObject(), &mapFrame, &pause.gameObject(), &fuelRing.gameObject(), &speedo,
                          &camera.gameObject(), &recover.gameObject(), &dash})
        parts.drivingControls.push_back(o);
    // No layout is active when this function returns; one has to be switched on before the player
    // can steer on screen.
    for (auto* l : {&gm.controllableButtonsLeft, &gm.controllableButtonsRight, &gm.steeringModeLeft, &gm.steeringModeRight})
        (*l)->setActive(false);
    (void)onScreen;

    // --- the trip's prompts and objectives -----------------------------------------------
    GameObject& prompt = b.group(canvas, "LoadUnloadPanel", Anchor::Bottom, {0, -130}, {300, 90});
    Button& load = b.button(prompt, "LoadButton", "LOAD", Anchor::Center, {0, 0}, {260, 84}, Style::info(), "bus", 34);
    load.onClick.bind(gm, "playButtonClickSound");
    load.onClick.bind(gm, "onFirstTrigger");
    Button& unload = b.button(prompt, "UnloadButton", "UNLOAD", Anchor::Center, {0, 0}, {260, 84}, Style::accent(), "bus", 34);
    unload.onClick.bind(gm, "playButtonClickSound");
    unload.onClick.bind(gm, "onSecondTrigger");
    // The two buttons lie on the same spot and answer the same confirm key, so only one may be
    // active at a time.
    for (Button* p : {&load, &unload}) {
        p->role = Button::Role::Confirm;  // Enter and the pad's A press it
        keys.showKey(Action::Confirm, keyTag(b, *p));
    }
    // Hidden one by one as well as through the panel, so showing the prompt takes two steps: the
    // panel, and the button that fits the stop.
    load.gameObject().setActive(false);
    unload.gameObject().setActive(false);
    prompt.setActive(false);
    gm.LoadUnloadPanel = &prompt;
    gm.LoadButton = &load.gameObject();
    gm.UnloadButton = &unload.gameObject();

    // Makes the same card for each stage of the trip. panel and text are references to
    // GameManager's fields, so the calls below fill those fields directly. OK does not close the
    // card by itself; that is up to the handler named in the call.
    auto objective = [&](const std::string& name, const char* handler, Ref<GameObject>& panel, Ref<Text>& text) {
        Card c = modalCard(b, canvas, name, "Objective", {640, 330}, Style::info());
        text = &b.text(*c.body, "ObjectiveText", "", Anchor::Center, {0, 3}, {560, 116}, 28, Style::textDark());
        Button& ok = b.button(*c.body, "OkButton", "OK", Anchor::Bottom, {0, -30}, {220, 70}, Style::good(), "check", 30);
        ok.onClick.bind(gm, "playButtonClickSound");
        ok.onClick.bind(gm, handler);
        ok.role = Button::Role::Confirm;
        keys.showKey(Action::Confirm, keyTag(b, ok));
        panel = c.root;
    };
    objective("StartObjectivePanel", "onStartGameObjectiveOkButtonClick", gm.startGameObjectivePanel, gm.startGameObjectiveText);
    objective("FirstTriggerObjectivePanel", "onFirstTriggerObjectiveOkButtonClick", gm.onFirstTriggerObjectivePanel,
              gm.firstTriggerObjectiveText);
    objective("SecondTriggerObjectivePanel", "onSecondTriggerObjectiveOkButtonClick", gm.onSecondTriggerObjectivePanel,
              gm.secondTriggerObjectiveText);

    // The modal brings its own Image, which the next line fetches without a check.
    GameObject& flash = b.modal(canvas, "FlashPanel", Color{1, 1, 1, 0.85f});
    flash.getComponent<Image>()->raycastTarget = false;  // the flash fades; it must not block
    flash.addComponent<FlashFade>();
    flash.setActive(false);
    gm.FlashPanel = &flash;

    // --- fuel: under the outcome and pause panels, which can come up over the refuel card --
    Card refuel = modalCard(b, canvas, "RefuelPanel", "Refuel", {600, 420}, Style::info());
    parts.refuelPanel = refuel.root;
    // Moved as the failure card is, so that a level failing at the pump hides it whole.
    keepClearOfPanelBanner(*refuel.body);
    b.image(*refuel.body, "Pump", Anchor::Top, {-150, 150}, {70, 70}, Style::info(), "fuel-pump");
    b.text(*refuel.body, "PriceLabel", "Fill the tank for", Anchor::Top, {40, 130}, {300, 40}, 26, Style::textDark());
    parts.fuelPrice = &b.text(*refuel.body, "FuelCash", "0", Anchor::Top, {40, 176}, {300, 50}, 38, Style::textDark(),
                              Text::Align::Center, true);
    Button& pay = b.button(*refuel.body, "RefillButton", "REFILL", Anchor::BottomRight, {-40, -30}, {220, 70}, Style::good(), "coin", 28);
    pay.onClick.bind(gm, "playButtonClickSound");
    pay.onClick.bind(gm, "RefillBtnClick");
    Button& freeFuel = b.button(*refuel.body, "FreeFuelButton", "FREE", Anchor::BottomLeft, {40, -30}, {220, 70}, Style::info(), "video", 28);
    // Pairs a button with the number of its reward. The numbers have to stay distinct across the
    // whole list: double coins uses 1, the extra time 2, this one 3, and the multipliers 4 to 6.
    parts.rewardButtons.push_back({&freeFuel.gameObject(), 3});
    Button& close = b.iconButton(*refuel.body, "CloseButton", "close", Anchor::TopRight, {-20, 20}, 54, Style::bad());
    // No click is bound here, so closing the card is left to the user of refuelClose; the Cancel
    // role below lets the cancel key press it as well.
    parts.refuelClose = &close.gameObject();
    close.role = Button::Role::Cancel;

    // The refused refill's warning shows in the card's own free band, between the price and
    // the buttons, where it covers none of them.
    GameObject& noCoins = b.panel(*refuel.body, "WarningPanel", Anchor::Top, {0, 240}, {480, 60}, Style::bad(), 18).gameObject();
    // The band is narrow: the price ends at 176 + 50 = 226, the warning fills 240 to 300, and the
    // buttons start at 420 - 30 - 70 = 320.
    b.text(noCoins, "Text", "Not enough coins!", Anchor::Center, {0, 0}, {460, 56}, 30, Style::textLight(), Text::Align::Center, true);
    noCoins.setActive(false);
    gm.wariningPAnnal = &noCoins;
    // The low-fuel strip under the timer steps aside for any card that comes up with it.
    GameObject& lowFuel = b.panel(canvas, "LowFuelPanel", Anchor::Top, {0, 130}, {520, 52}, Style::accent(), 20).gameObject();
    b.text(lowFuel, "Text", "Low fuel! Find a fuel station.", Anchor::Center, {0, 0}, {500, 48}, 26, Style::textDark(),
           Text::Align::Center, true);
    // Kept by reference and filled in near the end, because the strip must avoid cards that do not
    // exist yet. The strip itself is made here so that it is drawn under those cards.
    auto& lowFuelClear = lowFuel.addComponent<ui::KeepClear>();
    lowFuel.setActive(false);
    parts.lowFuelPanel = &lowFuel;


    // --- the level's outcome ------------------------------------------------------------
    Card done = modalCard(b, canvas, "LevelCompletePanel", "Level Complete!", {720, 600}, Style::good());
    gm.levelCompletePanel = done.root;
    GameObject& inner = b.fill(*done.body, "InnerPanel");
    // The reward rows and video offers hang from this inner panel, while NEXT, MENU, GARAGE and
    // the star hang from the card. Hiding the inner panel therefore removes the figures and leaves
    // the ways out.
    gm.innerPanelOnLevelComplete = &inner;
    b.image(inner, "Trophy", Anchor::Top, {0, 110}, {70, 70}, Style::accent(), "trophy");
    // The rows are 48 apart and 44 high, which leaves 4 between them. The last ends at 324 + 44 =
    // 368, above the offers, which start at 600 - 120 - 64 = 416.
    gm.levelRewardText = &row(b, inner, "LevelRewardText", "Time bonus", 180, "coin");
    gm.LevelFixedRewardText = &row(b, inner, "LevelFixedRewardText", "Level bonus", 228, "star");
    gm.RemainingTimeText = &row(b, inner, "RemainingTimeText", "Time left", 276);
    gm.totalCashOnLevelComplete = &row(b, inner, "TotalCashOnLevelComplete", "Your coins", 324, "coin");
    std::vector<Ref<GameObject>> multipliers;
    // The three multipliers share one place and start hidden, so at most one should be shown.
    // Their list starts at x2, which makes entry 0 the x2 button and entry 2 the x4 one.
    for (int k = 2; k <= 4; ++k) {
        Button& m = b.button(inner, "RewardX" + std::to_string(k), "x" + std::to_string(k) + " REWARD", Anchor::Bottom,
                             {-150, -120}, {260, 64}, Style::info(), "video", 26);
        m.gameObject().setActive(false);
        multipliers.push_back(&m.gameObject());
        // k + 2 gives 4, 5 and 6 for x2, x3 and x4, past the numbers that the other reward buttons
        // use.
        parts.rewardButtons.push_back({&m.gameObject(), k + 2});
    }
    gm.RewardMuliplier = multipliers;
    Button& dbl = b.button(inner, "DoubleCoinsButton", "DOUBLE COINS", Anchor::Bottom, {150, -120}, {260, 64},
                           Style::accent(), "video", 24);
    parts.rewardButtons.push_back({&dbl.gameObject(), 1});
    Button& next = b.button(*done.body, "NextButton", "NEXT", Anchor::BottomRight, {-40, -30}, {200, 70}, Style::good(), "play", 30);
    next.onClick.bind(gm, "playButtonClickSound");
    next.onClick.bind(gm, "onNextLevelButtonClick");
    next.role = Button::Role::Confirm;
    parts.nextLevelButton = &next.gameObject();
    Button& finishMode = b.button(*done.body, "FinishModeButton", "FINISH", Anchor::BottomRight, {-40, -30}, {200, 70},
                                  Style::good(), "trophy", 30);
    finishMode.onClick.bind(gm, "playButtonClickSound");
    finishMode.onClick.bind(gm, "hideNextLevelButton");
    finishMode.role = Button::Role::Confirm;
    // FINISH has the same anchor, offset and size as NEXT and would cover it, so the two are
    // alternatives. Whoever shows it has to hide the other, which also leaves one button with the
    // Confirm role here.
    finishMode.gameObject().setActive(false);
    parts.finishModeButton = &finishMode.gameObject();
    Button& home = b.button(*done.body, "MenuButton", "MENU", Anchor::BottomLeft, {40, -30}, {200, 70}, Style::panel(), "home", 30);
    home.onClick.bind(gm, "playButtonClickSound");
    // One handler serves several ways out and is told them apart by the fixed argument: the MENU
    // buttons on all three cards pass 0, and GARAGE passes 1.
    home.onClick.bind(gm, "sendMessageToMainScreen", 0);
    parts.menuButton = &home.gameObject();
    Button& garage = b.button(*done.body, "GarageButton", "GARAGE", Anchor::Bottom, {0, -30}, {200, 70}, Style::panel(), "bus", 28);
    garage.onClick.bind(gm, "playButtonClickSound");
    garage.onClick.bind(gm, "sendMessageToMainScreen", 1);
    parts.garageButton = &garage.gameObject();
    Button& rate = b.iconButton(*done.body, "RateButton", "star", Anchor::TopRight, {-24, 24}, 64, Style::accent());
    rate.onClick.bind(gm, "showRatingPanel");
    rate.onClick.bind(gm, "resetAllStarsColor");

    Card twice = modalCard(b, canvas, "DoubleRewardPanel", "Double Coins!", {600, 420}, Style::accent());
    gm.doubleRewardPanel = twice.root;
    gm.newLevelRewardText = &row(b, *twice.body, "NewLevelRewardText", "New reward", 150, "coin");
    gm.totalCashTextOnDoubleRewardPanel = &row(b, *twice.body, "TotalCashTextOnDoubleRewardPanel", "Your coins", 200, "coin");
    Button& twiceOk = b.button(*twice.body, "OkButton", "OK", Anchor::Bottom, {0, -30}, {220, 70}, Style::good(), "check", 30);
    // Closes the card by switching its root off directly, so GameManager gets no call when this
    // one is dismissed.
    twiceOk.onClick.bind(*twice.root, "SetActive", false);
    twiceOk.role = Button::Role::Confirm;

    Card modeDone = modalCard(b, canvas, "ModeCompleteScreen", "Mode Complete!", {640, 360}, Style::accent());
    b.image(*modeDone.body, "Trophy", Anchor::Center, {0, 10}, {120, 120}, Style::accent(), "trophy");
    b.text(*modeDone.body, "Note", "A new mode awaits!", Anchor::Bottom, {0, -40}, {560, 50}, 28, Style::textDark());
    // The card has no button, so nothing on it can close it; it stays up until code acts on this
    // reference.
    gm.modeCompleteScreen = modeDone.root;

    Card failed = modalCard(b, canvas, "LevelFailedPanel", "Level Failed", {640, 440}, Style::bad());
    keepClearOfPanelBanner(*failed.body);
    gm.levelFailedPanel = failed.root;
    parts.levelFailedPanel = failed.root;
    gm.totalCashOnLevelFailedPanel = &row(b, *failed.body, "TotalCashOnLevelFailedPanel", "Your coins", 130, "coin");
    Button& more = b.button(*failed.body, "ContinueButton", "+60 SECONDS", Anchor::Center, {0, 30}, {320, 72}, Style::info(), "video", 28);
    more.onClick.bind(gm, "playButtonClickSound");
    // This button only calls the game. The reward entry belongs to WATCH on the offer card below,
    // so a press here does not start a video by itself.
    more.onClick.bind(gm, "showExtraLifePanelFunction");
    Button& retry = b.button(*failed.body, "RestartButton", "RETRY", Anchor::BottomRight, {-40, -30}, {200, 70}, Style::good(), "play", 28);
    retry.onClick.bind(gm, "playButtonClickSound");
    // Only the click sound is bound to this button here; the restart is attached by the user of
    // the parts, as with the pause card's RETRY.
    parts.failedRestartButton = &retry.gameObject();
    retry.role = Button::Role::Confirm;
    Button& failedHome = b.button(*failed.body, "MenuButton", "MENU", Anchor::BottomLeft, {40, -30}, {200, 70}, Style::panel(), "home", 28);
    failedHome.onClick.bind(gm, "playButtonClickSound");
    failedHome.onClick.bind(gm, "sendMessageToMainScreen", 0);
    parts.failedMenuButton = &failedHome.gameObject();

    Card offer = modalCard(b, canvas, "LevelFailed60SecondPanel", "Keep Driving?", {600, 380}, Style::info());
    keepClearOfPanelBanner(*offer.body);
    gm.levelFailed60SecondPanel = offer.root;
    b.text(*offer.body, "Offer", "Watch a video and get 60 more seconds.", Anchor::Center, {0, -30}, {520, 80}, 28,
           Style::textDark());
    Button& watch = b.button(*offer.body, "WatchButton", "WATCH", Anchor::BottomRight, {-40, -30}, {220, 70}, Style::good(), "video", 28);
    parts.rewardButtons.push_back({&watch.gameObject(), 2});
    Button& no = b.button(*offer.body, "NoButton", "NO, THANKS", Anchor::BottomLeft, {40, -30}, {220, 70}, Style::panel(), "", 24);
    no.onClick.bind(gm, "playButtonClickSound");
    // Declining has two handlers with similar names: NO, THANKS calls this one and the cross calls
    // noButtonOnExtraLife. The cross holds the Cancel role, so the cancel key takes its path and
    // not this one.
    no.onClick.bind(gm, "noButtonAtExtraLifeFunction");
    Button& offerClose = b.iconButton(*offer.body, "CloseButton", "close", Anchor::TopRight, {-20, 20}, 54, Style::bad());
    offerClose.onClick.bind(gm, "noButtonOnExtraLife");
    offerClose.role = Button::Role::Cancel;

    GameObject& modeSel = b.modal(canvas, "ModeSelectionScreen", Color{0.05f, 0.08f, 0.14f, 0.92f});
    b.text(modeSel, "Note", "Loading…", Anchor::Center, {0, 0}, {600, 60}, 36, Style::textLight());
    modeSel.setActive(false);
    gm.modeSelectionScreen = &modeSel;

    Card rateUs = modalCard(b, canvas, "RateUsPanel", "Enjoying City Bus?", {640, 400}, Style::accent());
    gm.rateUsPanel = rateUs.root;
    std::vector<Ref<GameObject>> stars;
    // The offsets run -180, -90, 0, 90 and 180, which centres the row with 14 between the 76-wide
    // stars. Names count from 1 but the handler gets i from 0, matching the index in GameManager's
    // list: Star3 passes 2.
    for (int i = 0; i < 5; ++i) {
        Button& s = b.iconButton(*rateUs.body, "Star" + std::to_string(i + 1), "star", Anchor::Center,
                                 {-180.0f + i * 90.0f, -10}, 76, Style::accent());
        s.gameObject().addComponent<PunchTween>();
        s.onClick.bind(gm, "rateUsAnimation", i);
        stars.push_back(&s.gameObject());
    }
    gm.stars = stars;
    Button& rateYes = b.button(*rateUs.body, "RateButton", "RATE NOW", Anchor::BottomRight, {-40, -30}, {220, 70}, Style::good(), "star", 26);
    rateYes.onClick.bind(gm, "onRateUsYesButtonClick");
    Button& rateNo = b.button(*rateUs.body, "LaterButton", "LATER", Anchor::BottomLeft, {40, -30}, {220, 70}, Style::panel(), "", 26);
    rateNo.onClick.bind(gm, "onRateUsNoButtonClick");
    rateNo.role = Button::Role::Cancel;

    // --- pause, with the in-level settings ----------------------------------------------
    Card paused = modalCard(b, canvas, "PausePanel", "Paused", {760, 560}, Style::accent());
    keepClearOfPanelBanner(*paused.body);
    gm.pausePanel = paused.root;
    parts.pausePanel = paused.root;
    b.text(*paused.body, "DriveLabel", "Drive side", Anchor::Top, {-220, 130}, {240, 40}, 26, Style::textDark(), Text::Align::Left);
    // The calls pass pairs of GameManager fields, selected first and unselected second. Swapping
    // the two would show each mark in the opposite state.
    radioOption(b, *paused.body, "LeftDrive", "LEFT", Anchor::Top, {40, 130}, gm, "onLeftDriveRadioClick",
                gm.selectedLeftDrivePanel, gm.unselectedLeftDrivePanel);
    radioOption(b, *paused.body, "RightDrive", "RIGHT", Anchor::Top, {240, 130}, gm, "onRightDriveRadioClick",
                gm.selectedRightDrivePanel, gm.unselectedRightDrivePanel);
    b.text(*paused.body, "SteeringLabel", "Steering", Anchor::Top, {-220, 210}, {240, 40}, 26, Style::textDark(), Text::Align::Left);
    radioOption(b, *paused.body, "SteeringWheelMode", "WHEEL", Anchor::Top, {40, 210}, gm, "onSteeringModeClick",
                gm.selectedSteering, gm.unSelectedSteering);
    radioOption(b, *paused.body, "ArrowsMode", "ARROWS", Anchor::Top, {240, 210}, gm, "onArrowsModeClick",
                gm.selectedArrows, gm.UnselectedArrows);
    b.text(*paused.body, "VolumeLabel", "Volume", Anchor::Top, {-220, 290}, {240, 40}, 26, Style::textDark(), Text::Align::Left);
    Slider& volume = b.slider(*paused.body, "VolumeSlider", Anchor::Top, {140, 290}, {380, 30});
    // Opens at the stored volume, not at 0: the binding only writes what the player moves.
    volume.setValueWithoutNotify(world.prefs().getFloat(keys::volume));
    // bindDynamic, not bind with a fixed argument, because the handler needs the value the slider
    // has been moved to.
    volume.onValueChanged.bindDynamic(gm, "Sound");
    Button& resume = b.button(*paused.body, "ResumeButton", "RESUME", Anchor::Bottom, {0, -30}, {220, 70}, Style::good(), "play", 28);
    resume.onClick.bind(gm, "playButtonClickSound");
    resume.onClick.bind(gm, "onResumeButtonClick");
    resume.role = Button::Role::Cancel;
    // A fixed text where other caps follow an action, so this one stays "Esc" when the player
    // changes the bindings.
    keys.showLabel("Esc", keyTag(b, resume));
    Button& pauseRetry = b.button(*paused.body, "RestartButton", "RETRY", Anchor::BottomRight, {-40, -30}, {180, 70}, Style::panel(), "", 26);
    // Nothing at all is bound to this button here, not even the click sound; it goes out through
    // the parts to get its behaviour.
    parts.pauseRestartButton = &pauseRetry.gameObject();
    Button& pauseHome = b.button(*paused.body, "MenuButton", "MENU", Anchor::BottomLeft, {40, -30}, {180, 70}, Style::panel(), "home", 26);
    pauseHome.onClick.bind(gm, "sendMessageToMainScreen", 0);
    parts.pauseMenuButton = &pauseHome.gameObject();
    // Graphics and accessibility on pages of their own, over the pause panel.
    auto pageSound = [&gm](Button& btn) { btn.onClick.bind(gm, "playButtonClickSound"); };
    // The pages come first because the buttons that open them take them as an argument. pageSound
    // is passed to both calls so that their buttons click like the rest. The row at 370 fits
    // between the volume label, which ends at 330, and the bottom buttons, which start at 460.
    const ui::DisplaySettingsCards pages = ui::displaySettingsCards(b, canvas, pageSound);
    ui::displaySettingsButtons(b, *paused.body, {0, 370}, pages, pageSound);

    lowFuelClear.slots = {ui::slots::TopLeft, ui::slots::TopRight};
    // The bodies are listed, not the roots: a root covers the whole screen, and the strip could
    // find no place clear of it. A new card that can come up together with the strip has to be
    // added here.
    for (GameObject* o : {refuel.body, failed.body, offer.body, paused.body, done.body, &timerPanel.gameObject(),
                          &gm.levelNumberText->gameObject()})
        lowFuelClear.others.push_back(o);

    // Built after the cards so that it lies over them; its shade is part transparent, and the
    // screen stays visible behind it.
    GameObject& wait = b.modal(canvas, "WaitForAdPanel", Color{0, 0, 0, 0.6f});
    b.text(wait, "Text", "Loading video…", Anchor::Center, {0, 0}, {600, 60}, 34, Style::textLight());
    wait.setActive(false);
    parts.waitForAdPanel = &wait;

    // The last child of the canvas, so it covers everything else on it, the video wait included.
    // Anything added later in this function would be drawn over it.
    GameObject& loadingCover = b.modal(canvas, "LoadingPanel", Color::bytes(20, 30, 52));
    b.image(loadingCover, "Bus", Anchor::Center, {0, -40}, {160, 160}, Style::accent(), "bus");
    b.text(loadingCover, "Text", "Loading…", Anchor::Center, {0, 90}, {600, 60}, 36, Style::textLight());
    loadingCover.setActive(false);
    parts.loadingPanel = &loadingCover;
    return parts;
}

}  // namespace cb
