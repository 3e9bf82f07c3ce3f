#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cb {

/// The caption of a meaningful sound, on a line near the bottom of the window above every
/// scene, for a few seconds of real time. It takes no press from the game beneath.
class CaptionOverlay : public Component {
    CB_CLASS(CaptionOverlay, Component)
public:
    /// The world's caption line, built on a canvas of its own that survives scene loads.
    static CaptionOverlay& of(World& world);

    /// Shows `text` from now for `seconds` of real time, in place of any line shown before.
    void show(std::string text, double seconds = 3);
    /// The line on screen now; empty when none is.
    std::string shown() const;

    void lateUpdate() override;

private:
    Ref<GameObject> pill_;
    Ref<Text> text_;
    double until_ = -1;
};

}  // namespace cb
