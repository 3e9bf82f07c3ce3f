/*
 * Converts between the preference store's integers and a settings value. Reading replaces each
 * number that fails its check with the default, while writing stores the fields as they stand, so
 * a value altered in between is checked at the next read.
 */
#include "shell/DisplaySettings.h"

#include <algorithm>

#include "common/PrefKeys.h"
#include "platform/core/PreferenceStore.h"

namespace cb {

namespace {

// Gives back the value if it is among the choices, else the fallback: with the frame rate caps, 60
// stays 60 and 45 becomes 0.
template <class T, std::size_t N>
T oneOf(T value, const std::array<T, N>& choices, T fallback) {
    return std::find(choices.begin(), choices.end(), value) != choices.end() ? value : fallback;
}

}  // namespace

DisplaySettings DisplaySettings::read(const PreferenceStore& prefs) {
    DisplaySettings s;
    s.frameRateCap = oneOf(prefs.getInt(keys::FrameRateCap), kFrameRateCaps, 0);
    s.resolutionScale = oneOf(prefs.getInt(keys::ResolutionScale), kResolutionScales, 100);
    // The cast comes before the check, so a stored 7 becomes an unnamed enum value, is not found
    // in kShadows and ends as Medium.
    s.shadows = oneOf(static_cast<Shadows>(prefs.getInt(keys::ShadowQuality)), kShadows, Shadows::Medium);
    s.drawDistance = oneOf(prefs.getInt(keys::DrawDistance), kDrawDistances, 100);
    const int ui = prefs.getInt(keys::InterfaceScale);
    // Only the range is checked, not the step: 85 is kept, while 70 becomes 100.
    s.interfaceScale = ui >= kInterfaceScaleMin && ui <= kInterfaceScaleMax ? ui : 100;
    // Only a stored 1 means on for these switches; 2 reads as off.
    s.colourBlind = prefs.getInt(keys::ColourBlindPalette) == 1;
    s.reducedMotion = prefs.getInt(keys::ReducedMotion) == 1;
    s.captions = prefs.getInt(keys::SoundCaptions) == 1;
    return s;
}

void DisplaySettings::write(PreferenceStore& prefs) const {
    prefs.setInt(keys::FrameRateCap, frameRateCap);
    prefs.setInt(keys::ResolutionScale, resolutionScale);
    prefs.setInt(keys::ShadowQuality, static_cast<int>(shadows));
    prefs.setInt(keys::DrawDistance, drawDistance);
    prefs.setInt(keys::InterfaceScale, interfaceScale);
    prefs.setInt(keys::ColourBlindPalette, colourBlind ? 1 : 0);
    prefs.setInt(keys::ReducedMotion, reducedMotion ? 1 : 0);
    prefs.setInt(keys::SoundCaptions, captions ? 1 : 0);
}

int DisplaySettings::shadowMapSize() const {
    switch (shadows) {
        case Shadows::Off: return 0;
        case Shadows::Low: return 512;
        case Shadows::Medium: return 1024;
        case Shadows::High: return 2048;
    }
    return 1024;
}

}  // namespace cb
