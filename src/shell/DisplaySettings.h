#pragma once
#include <array>

namespace cb {

class PreferenceStore;

/// The graphics and accessibility settings as the game uses them, read from and written to
/// the store under their keys (shell/PrefKeys.h). A missing key reads as the default, which
/// is how the game looked and behaved before the setting existed; a value outside the
/// choices (a hand-edited store) reads as the default too.
struct DisplaySettings {
    enum class Shadows { Medium = 0, Off = 1, Low = 2, High = 3 };

    int frameRateCap = 0;       // 0: vsync; 30 or 60 frames a second; -1: unlimited
    int resolutionScale = 100;  // % of the window's pixels the 3D view is drawn with
    Shadows shadows = Shadows::Medium;
    int drawDistance = 100;     // % of the full view distance
    int interfaceScale = 100;   // % of the interface's size
    bool colourBlind = false;
    bool reducedMotion = false;
    bool captions = false;

    static constexpr std::array<int, 4> kFrameRateCaps = {0, 30, 60, -1};
    static constexpr std::array<int, 3> kResolutionScales = {50, 75, 100};
    static constexpr std::array<Shadows, 4> kShadows = {Shadows::Off, Shadows::Low, Shadows::Medium, Shadows::High};
    static constexpr std::array<int, 3> kDrawDistances = {60, 80, 100};
    static constexpr int kInterfaceScaleMin = 80, kInterfaceScaleMax = 150, kInterfaceScaleStep = 10;

    static DisplaySettings read(const PreferenceStore& prefs);
    void write(PreferenceStore& prefs) const;

    /// The shadow map's size in texels; 0 for no shadows.
    int shadowMapSize() const;
    bool operator==(const DisplaySettings&) const = default;
};

}  // namespace cb
