#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace cb {

class PreferenceStore;

/// Where the game's window opens and how small it may get: the size and place it had when
/// it last closed, while that still fits a screen; otherwise a landscape size that fits the
/// screen it opens on.
class WindowPlacement {
public:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };
    struct Choice {
        Rect rect;
        bool centred = true;  // no place kept: the window manager centres it
        bool maximized = false;
    };

    /// Below this the interface's smallest text gets hard to read.
    static constexpr glm::ivec2 kMinimum{960, 540};
    static constexpr glm::ivec2 kPreferred{1280, 720};
    /// A fitting window takes at most this share of the usable area each way.
    static constexpr float kScreenShare = 0.9f;

    /// The preferred size, shrunk at its own shape to at most kScreenShare of `usable`;
    /// not below the minimum unless the area itself is smaller.
    static glm::ivec2 fitting(const Rect& usable);
    /// The minimum size for a screen of `usable` size: kMinimum, or the area if smaller.
    static glm::ivec2 minimumFor(const Rect& usable);
    /// The window's rectangle from what the store kept, the screens' usable areas (the
    /// first is the one a new window opens on) and a size asked for on the command line.
    static Choice choose(const PreferenceStore& prefs, const std::vector<Rect>& usable,
                         std::optional<glm::ivec2> asked);
    /// Keeps the window's size, place and maximised state for the next start.
    static void remember(PreferenceStore& prefs, SDL_Window* window);
    /// The usable area of each screen (without panels and docks); SDL's video must be up.
    static std::vector<Rect> usableAreas();
};

}  // namespace cb
