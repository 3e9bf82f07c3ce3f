#pragma once
#include <array>
#include <string>
#include <string_view>

// Every key the game keeps in the preference store, spelled exactly as stored (case and odd
// spellings included: a wrong letter would silently read as a fresh key).
namespace cb::keys {

inline constexpr std::string_view TotalCash = "TotalCash";
inline constexpr std::string_view FirstTime = "FirstTime";
inline constexpr std::string_view ModeToPlay = "ModeToPlay";
inline constexpr std::string_view LevelToPlay = "LevelToPlay";

inline constexpr std::string_view DayLevelsCompleted = "DayLevelsCompleted";
inline constexpr std::string_view AutumnLevelsCompleted = "AutumnLevelsCompleted";
inline constexpr std::string_view SnowLevelsCompleted = "SnowLevelsCompleted";
inline constexpr std::string_view NightLevelsCompleted = "NightLevelsCompleted";
inline constexpr std::string_view LevelsCompleted = "LevelsCompleted";
inline constexpr std::string_view NightMode = "NightMode";

inline constexpr std::string_view BusToPlay = "BusToPlay";
inline constexpr std::string_view BusToPlayInGame = "BusToPlayInGame";
inline constexpr std::string_view Bus0Purchased = "Bus0Purchased";
inline constexpr std::string_view Bus1Purchased = "Bus1Purchased";
inline constexpr std::string_view Bus2Purchased = "Bus2Purchased";
inline constexpr std::string_view Bus3Purchased = "Bus3Purchased";

inline constexpr std::string_view CoinsGivenOnFaceBookClick = "CoinsGivenOnFaceBookClick";
inline constexpr std::string_view CoinsGivenOnTwitterClick = "CoinsGivenOnTwitterClick";
inline constexpr std::string_view CoinsGivenOnShareClick = "CoinsGivenOnShareClick";
inline constexpr std::string_view CoinsGivenOnYoutubeClick = "CoinsGivenOnYoutubeClick";

inline constexpr std::string_view SteeringModeToPlay = "SteeringModeToPlay";
inline constexpr std::string_view DriveModeToPlay = "DriveModeToPlay";
/// The driving camera's view: 0 chase (also when missing), 1 near chase, 2 driver's seat,
/// 3 high view. Written when the player changes the view, read when a level starts.
inline constexpr std::string_view CameraModeToPlay = "CameraModeToPlay";
inline constexpr std::string_view volume = "volume";  // float
inline constexpr std::string_view start = "start";
inline constexpr std::string_view Music = "Music";

inline constexpr std::string_view Avatarr = "Avatarr";
inline constexpr std::string_view NameAvatar = "NameAvatar";  // string

inline constexpr std::string_view StartButtonHand = "StartButtonHand";
inline constexpr std::string_view RateUsButtonClicked = "RateUsButtonClicked";
inline constexpr std::string_view ScreenToOpenOnMainScreen = "ScreenToOpenOnMainScreen";
inline constexpr std::string_view RewardedIndex = "RewardedIndex";

/// The player's keys and pad buttons, one pair of string keys an action (see
/// platform/core/InputActions.h for the actions' ids): "KeysFor" + id holds key names joined
/// by commas ("up,w"; "none" for no key at all), "PadFor" + id one pad button's name ("rt",
/// "none"). Missing reads as the action's defaults; written by the settings' controls page.
inline constexpr std::string_view KeysForPrefix = "KeysFor";
inline constexpr std::string_view PadForPrefix = "PadFor";
inline std::string keysForKey(std::string_view actionId) { return std::string(KeysForPrefix).append(actionId); }
inline std::string padForKey(std::string_view actionId) { return std::string(PadForPrefix).append(actionId); }

// --- the desktop's own settings (not used by the game's screens) ------------------------
// The window's last size and place, in screen units, kept when it closes; a width of 0 (a
// fresh store) lets the window pick a size that fits the screen.
inline constexpr std::string_view WindowWidth = "WindowWidth";
inline constexpr std::string_view WindowHeight = "WindowHeight";
inline constexpr std::string_view WindowX = "WindowX";
inline constexpr std::string_view WindowY = "WindowY";
inline constexpr std::string_view WindowMaximized = "WindowMaximized";  // 1: it was maximised

// Graphics (read by the desktop program each frame; see shell/DisplaySettings.h for the
// values and what a missing key means).
inline constexpr std::string_view FrameRateCap = "FrameRateCap";        // 0 vsync, 30, 60, -1 unlimited
inline constexpr std::string_view ResolutionScale = "ResolutionScale";  // % of the window's pixels: 50, 75, 100
inline constexpr std::string_view ShadowQuality = "ShadowQuality";      // 0 medium, 1 off, 2 low, 3 high
inline constexpr std::string_view DrawDistance = "DrawDistance";        // % of the full distance: 60, 80, 100
// Accessibility.
inline constexpr std::string_view InterfaceScale = "InterfaceScale";    // % of the interface's size, 80 to 150
inline constexpr std::string_view ColourBlindPalette = "ColourBlindPalette";  // 1: route, fuel and timer by shape too
inline constexpr std::string_view ReducedMotion = "ReducedMotion";      // 1: a steadier camera
inline constexpr std::string_view SoundCaptions = "SoundCaptions";      // 1: meaningful sounds also as text

/// The keys that are settings rather than progress. They are kept in the settings file, and
/// --reset-settings clears them. "start" is among them: the menu writes the first-start
/// defaults of the settings again when it is missing.
inline constexpr std::array<std::string_view, 19> settingKeys = {
    SteeringModeToPlay, DriveModeToPlay, CameraModeToPlay, volume, start, Music,
    WindowWidth, WindowHeight, WindowX, WindowY, WindowMaximized,
    FrameRateCap, ResolutionScale, ShadowQuality, DrawDistance,
    InterfaceScale, ColourBlindPalette, ReducedMotion, SoundCaptions};

inline bool isSetting(std::string_view key) {
    // The player's keys and pad buttons are settings too.
    if (key.starts_with(KeysForPrefix) || key.starts_with(PadForPrefix)) return true;
    for (std::string_view k : settingKeys)
        if (k == key) return true;
    return false;
}

/// Per-mode level counters, indexed by mode number (0 Day, 1 Autumn, 2 Snow, 3 Night).
inline constexpr std::array<std::string_view, 4> modeLevelsCompleted = {
    DayLevelsCompleted, AutumnLevelsCompleted, SnowLevelsCompleted, NightLevelsCompleted};

/// "Bus" + b + "Purchased", built the way the garage builds it, so any bus number gives a key.
inline std::string busPurchasedKey(int b) {
    return "Bus" + std::to_string(b) + "Purchased";
}

}  // namespace cb::keys
