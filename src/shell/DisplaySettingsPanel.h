#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cb {

/// The Graphics and Accessibility pages' handlers: each choice is written to the store at
/// once (and takes effect from the next frame); the pages show the stored choices each time
/// they open.
class DisplaySettingsPanel : public Component {
    CB_CLASS(DisplaySettingsPanel, Component)
public:
    /// One choice of a row: its selected and unselected looks and the value it stands for.
    struct Option {
        Ref<GameObject> selected, unselected;
        int value = 0;
    };
    enum Row { FrameRate, Resolution, Shadows, DrawDistance, ColourBlind, SteadyCamera, Captions, RowCount };
    std::vector<Option> rows[RowCount];
    Ref<Text> interfaceSizeText;

    void onFrameRateClick(int fps);
    void onResolutionClick(int percent);
    void onShadowsClick(int quality);
    void onDrawDistanceClick(int percent);
    /// Steps the interface size by `step` percent within its range.
    void onInterfaceSizeClick(int step);
    void onColourBlindClick(int on);
    void onSteadyCameraClick(int on);
    void onCaptionsClick(int on);

    void onEnable() override { refresh(); }
    /// Shows the stored choices.
    void refresh();
};

}  // namespace cb
