#pragma once

namespace cb {

class World;

/// The page's link opener: an address the game's check let through (http, https, mailto)
/// opens in a new tab; one the browser's popup blocker keeps back goes to the clipboard,
/// with the same notice as on the desktop.
class WebLinkOpener {
public:
    static void install(World& world);
};

}  // namespace cb
