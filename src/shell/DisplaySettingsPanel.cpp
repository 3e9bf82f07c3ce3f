/*
 * Handles the clicks of the settings pages. Each click handler goes through edit, which reads the
 * stored settings, changes one field, writes them all back and calls refresh. The panel keeps no
 * copy of the settings, so the store is the single source for both the handlers and the display.
 */
#include "shell/DisplaySettingsPanel.h"

#include <algorithm>
#include <string>

#include "platform/core/World.h"
#include "shell/DisplaySettings.h"

namespace cb {

// These names are how the handlers are looked up from outside the code, so renaming a string
// breaks whatever is bound to it.
CB_REFLECT(DisplaySettingsPanel) {
    cls.method("onFrameRateClick", &DisplaySettingsPanel::onFrameRateClick);
    cls.method("onResolutionClick", &DisplaySettingsPanel::onResolutionClick);
    cls.method("onShadowsClick", &DisplaySettingsPanel::onShadowsClick);
    cls.method("onDrawDistanceClick", &DisplaySettingsPanel::onDrawDistanceClick);
    cls.method("onInterfaceSizeClick", &DisplaySettingsPanel::onInterfaceSizeClick);
    cls.method("onColourBlindClick", &DisplaySettingsPanel::onColourBlindClick);
    cls.method("onSteadyCameraClick", &DisplaySettingsPanel::onSteadyCameraClick);
    cls.method("onCaptionsClick", &DisplaySettingsPanel::onCaptionsClick);
}

namespace {

// Reads the settings, lets `change` alter them, writes them back (the reading mends any
// value a hand-edited store holds) and shows them.
template <class F>
void edit(DisplaySettingsPanel& panel, F change) {
    PreferenceStore& prefs = panel.world().prefs();
    DisplaySettings s = DisplaySettings::read(prefs);
    change(s);
    // The write must come before the refresh, which reads the store again and would otherwise show
    // the old choice.
    s.write(prefs);
    panel.refresh();
}

}  // namespace

void DisplaySettingsPanel::onFrameRateClick(int fps) {
    // The number is stored unchecked; one outside the choices, such as 45, would be shown by
    // refresh as the default 0.
    edit(*this, [fps](DisplaySettings& s) { s.frameRateCap = fps; });
}
void DisplaySettingsPanel::onResolutionClick(int percent) {
    edit(*this, [percent](DisplaySettings& s) { s.resolutionScale = percent; });
}
void DisplaySettingsPanel::onShadowsClick(int quality) {
    // The number is the enum's own value, not a position in the row: 0 is Medium and 1 is Off.
    edit(*this, [quality](DisplaySettings& s) { s.shadows = static_cast<DisplaySettings::Shadows>(quality); });
}
void DisplaySettingsPanel::onDrawDistanceClick(int percent) {
    edit(*this, [percent](DisplaySettings& s) { s.drawDistance = percent; });
}
void DisplaySettingsPanel::onInterfaceSizeClick(int step) {
    edit(*this, [step](DisplaySettings& s) {
        // A step past either end stops there: 145 + 10 gives 150, and 80 - 10 stays at 80.
        s.interfaceScale = std::clamp(s.interfaceScale + step, DisplaySettings::kInterfaceScaleMin,
                                      DisplaySettings::kInterfaceScaleMax);
    });
}
void DisplaySettingsPanel::onColourBlindClick(int on) {
    // Any non-zero argument switches it on, and write stores that as 1, the one number read
    // accepts as on.
    edit(*this, [on](DisplaySettings& s) { s.colourBlind = on != 0; });
}
void DisplaySettingsPanel::onSteadyCameraClick(int on) {
    edit(*this, [on](DisplaySettings& s) { s.reducedMotion = on != 0; });
}
void DisplaySettingsPanel::onCaptionsClick(int on) {
    edit(*this, [on](DisplaySettings& s) { s.captions = on != 0; });
}

void DisplaySettingsPanel::refresh() {
    // What a read gives is always one of the choices, so exactly one option of a row shows.
    const DisplaySettings s = DisplaySettings::read(world().prefs());
    // The entries must stand in the order of the Row enum, because the loop uses one index for
    // both this array and rows.
    const int current[RowCount] = {s.frameRateCap,     s.resolutionScale,         static_cast<int>(s.shadows),
                                   s.drawDistance,     s.colourBlind ? 1 : 0,     s.reducedMotion ? 1 : 0,
                                   s.captions ? 1 : 0};
    for (int r = 0; r < RowCount; ++r)
        for (Option& o : rows[r]) {
            // Either look may be unset and is then skipped. With a cap of 30 stored, the option of
            // value 30 shows its selected look and the others their unselected one.
            if (o.selected) o.selected->setActive(o.value == current[r]);
            if (o.unselected) o.unselected->setActive(o.value != current[r]);
        }
    if (interfaceSizeText) interfaceSizeText->text = std::to_string(s.interfaceScale) + " %";
}

}  // namespace cb
