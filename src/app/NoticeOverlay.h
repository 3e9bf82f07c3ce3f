#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cb {

/// The world's notices on screen, over every scene: the current notice near the top, the
/// status lines in force just below it. Neither takes a press from the game beneath.
class NoticeOverlay : public Component {
    CB_CLASS(NoticeOverlay, Component)
public:
    /// Builds the overlay on a canvas of its own that survives scene loads.
    static NoticeOverlay& install(World& world);

    void lateUpdate() override;

private:
    Ref<GameObject> notice_, status_;
    Ref<Text> noticeText_, statusText_;
};

}  // namespace cb
