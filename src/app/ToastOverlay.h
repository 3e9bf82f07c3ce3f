#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cb {

/// A short line above every scene for a few seconds of real time: near the top, word of
/// what the program did outside the game's own screens ("Saved to ..."); near the bottom,
/// the captions of meaningful sounds. It takes no press from the game beneath.
class ToastOverlay : public Component {
    CB_CLASS(ToastOverlay, Component)
public:
    /// The world's notice line, built on a canvas of its own that survives scene loads.
    static ToastOverlay& of(World& world);
    /// The world's caption line, the same way.
    static ToastOverlay& captions(World& world);

    /// Shows `text` from now for `seconds` of real time, in place of any line shown before.
    void show(std::string text, double seconds = 3.5);
    /// The line on screen now; empty when none is.
    std::string shown() const;

    void lateUpdate() override;

private:
    static ToastOverlay& find(World& world, const std::string& canvas, float fromTop, bool top);
    Ref<GameObject> pill_;
    Ref<Text> text_;
    double until_ = -1;
};

}  // namespace cb
