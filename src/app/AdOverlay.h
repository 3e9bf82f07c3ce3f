#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cb {

class AdNetworks;

/// The local ad networks on screen, drawn as interface above every scene: each visible
/// banner at its anchor in its size, and the full-screen ad with its creative, the video's
/// countdown, a skip button where the network allows one and the close button once it may
/// be closed. The full-screen ad covers the game's own controls while it is up.
class AdOverlay : public Component {
    CB_CLASS(AdOverlay, Component)
public:
    /// Builds the overlay on a canvas of its own that survives scene loads.
    static AdOverlay& install(World& world);

    void lateUpdate() override;
    void onClose();
    void onSkip();

private:
    GameObject& bannerView(std::size_t i);

    Ref<GameObject> bannerLayer_;
    Ref<GameObject> screen_;
    Ref<Text> creative_, countdown_;
    Ref<GameObject> skipButton_, closeButton_;
    std::vector<Ref<GameObject>> banners_;
};

}  // namespace cb
