#include "app/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "common/PrefKeys.h"
#include "platform/core/PreferenceStore.h"

namespace cb {

namespace {

// How much of a kept window's top edge must lie on a screen to be reached and dragged.
constexpr int kGrabWidth = 120;
constexpr int kGrabHeight = 40;

bool overlapsEnough(const WindowPlacement::Rect& w, const WindowPlacement::Rect& s) {
    const int left = std::max(w.x, s.x), right = std::min(w.x + w.w, s.x + s.w);
    const int top = std::max(w.y, s.y), bottom = std::min(w.y + kGrabHeight, s.y + s.h);
    return right - left >= std::min(kGrabWidth, w.w) && bottom - top >= kGrabHeight / 2;
}

}  // namespace

glm::ivec2 WindowPlacement::fitting(const Rect& usable) {
    if (usable.w <= 0 || usable.h <= 0) return kPreferred;
    const float limitW = float(usable.w) * kScreenShare, limitH = float(usable.h) * kScreenShare;
    const float scale = std::min({1.0f, limitW / float(kPreferred.x), limitH / float(kPreferred.y)});
    glm::ivec2 size{int(std::floor(float(kPreferred.x) * scale)), int(std::floor(float(kPreferred.y) * scale))};
    return glm::max(size, minimumFor(usable));
}

glm::ivec2 WindowPlacement::minimumFor(const Rect& usable) {
    if (usable.w <= 0 || usable.h <= 0) return kMinimum;
    return glm::min(kMinimum, glm::ivec2(usable.w, usable.h));
}

WindowPlacement::Choice WindowPlacement::choose(const PreferenceStore& prefs, const std::vector<Rect>& usable,
                                                std::optional<glm::ivec2> asked) {
    const Rect first = usable.empty() ? Rect{} : usable.front();
    Choice c;
    if (asked) {
        const glm::ivec2 size = glm::max(*asked, minimumFor(first));
        c.rect = {0, 0, size.x, size.y};
        return c;
    }
    const Rect kept{prefs.getInt(keys::WindowX), prefs.getInt(keys::WindowY), prefs.getInt(keys::WindowWidth),
                    prefs.getInt(keys::WindowHeight)};
    for (const Rect& screen : usable) {
        const glm::ivec2 least = minimumFor(screen);
        if (kept.w < least.x || kept.h < least.y || kept.w > screen.w || kept.h > screen.h) continue;
        if (!overlapsEnough(kept, screen)) continue;
        c.rect = kept;
        c.centred = false;
        c.maximized = prefs.getInt(keys::WindowMaximized) == 1;
        return c;
    }
    const glm::ivec2 size = fitting(first);
    c.rect = {0, 0, size.x, size.y};
    return c;
}

void WindowPlacement::remember(PreferenceStore& prefs, SDL_Window* window) {
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    // Fullscreen and minimised sizes say nothing about the window the player arranged.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    const bool maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    prefs.setInt(keys::WindowMaximized, maximized ? 1 : 0);
    if (maximized) return;  // keep the size it goes back to
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // The position read back is the inside's, the one a new window is given is its frame's:
    // keep the frame's, or the window creeps down by its title bar every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
    prefs.setInt(keys::WindowX, x);
    prefs.setInt(keys::WindowY, y);
    prefs.setInt(keys::WindowWidth, w);
    prefs.setInt(keys::WindowHeight, h);
}

std::vector<WindowPlacement::Rect> WindowPlacement::usableAreas() {
    std::vector<Rect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace cb
