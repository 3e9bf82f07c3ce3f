#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

/// The dashboard's START button telling whether the engine runs: while it does, its label
/// says so and its rim is lit; what a press does is left to the button's own bindings.
class EngineStartButton : public Component {
    CB_CLASS(EngineStartButton, Component)
public:
    Ref<Text> label;
    Ref<Image> back;
    std::string offText = "START";
    std::string runningText = "ENGINE ON";
    /// Two words in the room of one.
    float runningFontSize = 20;
    Color litRim = Color::bytes(255, 244, 160);
    float litRimWidth = 4;

    void update() override;

private:
    bool seen_ = false;
    float offFontSize_ = 28;
};

}  // namespace cb
