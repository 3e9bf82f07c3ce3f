/*
 * Recolours the timer bar and the fuel gauge after the game has coloured them, and switches the
 * shapes that repeat their state. install() builds the shapes hidden and stores references to
 * them. Each lateUpdate() then passes both images through show(), which remembers the game's own
 * colour in a Shown record and returns the state that colour stood for. That state drives the
 * warning sign and the fuel word, so they follow the game's colour, not the replaced one.
 */
#include "content/gameplay/ColourCues.h"

#include "content/UiBuilder.h"
#include "platform/core/World.h"
#include "shell/DisplaySettings.h"

namespace cb {

using ui::Anchor;
using ui::Style;

CB_REFLECT(ColourCues) {
    cls.field("timeBar", &ColourCues::timeBar);
    cls.field("fuelGauge", &ColourCues::fuelGauge);
}

ColourCues::Level ColourCues::levelOf(Color c) {
    // Yellow is tested before green, so a yellowish green such as (0.7, 0.9, 0.2) counts as
    // Caution although its green is strongest. A colour that fits no test, such as white, is
    // Other.
    if (c.r > 0.6f && c.g < 0.45f && c.b < 0.45f) return Level::Low;
    if (c.r > 0.6f && c.g > 0.6f && c.b < 0.5f) return Level::Caution;
    if (c.g > c.r && c.g > c.b) return Level::Good;
    return Level::Other;
}

Color ColourCues::safeColour(Level l) {
    switch (l) {
        case Level::Good: return Color::bytes(0, 114, 178);
        case Level::Caution: return Color::bytes(230, 159, 0);
        case Level::Low: return Color::bytes(213, 94, 0);
        case Level::Other: break;
    }
    return Color::white();
}

ColourCues& ColourCues::install(ui::UiBuilder& b, GameObject& owner, Image& timeBar, Image& fuelGauge,
                                Minimap& minimap) {
    auto& cues = owner.addComponent<ColourCues>();
    cues.timeBar = &timeBar;
    cues.fuelGauge = &fuelGauge;
    cues.minimap = &minimap;
    // Marks every tenth of the bar: how much is left reads by counting, not by colour.
    GameObject& panel = *timeBar.gameObject().parent();
    GameObject& marks = b.group(panel, "TimeMarks", Anchor::Left, {6, 0}, {368, 34});
    // The marks stand 36.8 apart, a tenth of the 368 wide group; 1.5 is half a mark's width.
    for (int i = 1; i < 10; ++i) {
        Image& m = b.image(marks, "Mark" + std::to_string(i), Anchor::Left, {36.8f * float(i) - 1.5f, 0}, {3, 22},
                           Color::bytes(10, 14, 24, 150));
        m.raycastTarget = false;
    }
    marks.setActive(false);
    cues.timerMarks = &marks;
    // A warning sign at the bar's left while the time runs low.
    Image& warn = b.image(panel, "TimeWarning", Anchor::Left, {-48, 0}, {40, 40}, safeColour(Level::Low));
    warn.shape = Image::Shape::Circle;
    warn.raycastTarget = false;
    b.text(warn.gameObject(), "Mark", "!", Anchor::Center, {0, 0}, {40, 40}, 30, Style::textLight(), Text::Align::Center,
           true);
    warn.gameObject().setActive(false);
    cues.timerWarning = &warn.gameObject();
    // The fuel state in a word under the gauge.
    Image& pill = b.panel(*fuelGauge.gameObject().parent(), "FuelWord", Anchor::TopRight, {-20, 258}, {96, 28},
                          Color::bytes(10, 14, 24, 200), 14);
    pill.raycastTarget = false;
    cues.fuelWord = &b.text(pill.gameObject(), "Word", "", Anchor::Center, {0, 0}, {92, 28}, 18, Style::textLight(),
                            Text::Align::Center, true);
    pill.gameObject().setActive(false);
    cues.fuelWordPanel = &pill.gameObject();
    return cues;
}

ColourCues::Level ColourCues::show(Image& image, Shown& shown, bool on) {
    if (!on) {
        // Give back the game's colour, unless the game has set another since.
        if (shown.active && image.color == shown.safe) image.color = shown.original;
        shown.active = false;
        return levelOf(image.color);
    }
    // Any colour but our safe one means the game has set a new one, so it is captured afresh.
    // Green bytes (46, 204, 113) turn blue; next frame the image is still that blue and the stored
    // green stays.
    if (!(shown.active && image.color == shown.safe)) {
        shown.original = image.color;
        const Level l = levelOf(image.color);
        shown.safe = l == Level::Other ? image.color : safeColour(l);
        shown.active = true;
        image.color = shown.safe;
    }
    // Reads the stored colour because the safe blue itself would come out as Other: its blue
    // exceeds its green.
    return levelOf(shown.original);
}

void ColourCues::lateUpdate() {
    // Read each frame, so a change of the setting shows without rebuilding the screen.
    const bool on = DisplaySettings::read(world().prefs()).colourBlind;
    if (Image* bar = timeBar.get()) {
        const Level l = show(*bar, time_, on);
        if (timerMarks) timerMarks->setActive(on);
        if (timerWarning) timerWarning->setActive(on && l == Level::Low);
    }
    if (Image* gauge = fuelGauge.get()) {
        const Level l = show(*gauge, fuel_, on);
        if (fuelWordPanel) fuelWordPanel->setActive(on);
        if (fuelWord) fuelWord->text = l == Level::Low ? "LOW" : l == Level::Caution ? "HALF" : "OK";
    }
    if (Minimap* m = minimap.get()) m->routeArrows = on;
}

}  // namespace cb
