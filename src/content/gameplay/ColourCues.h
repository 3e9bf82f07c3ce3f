#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

namespace ui {
class UiBuilder;
}

/// The driving screen's colour-blind safe look, while the setting is on: the timer bar and
/// the fuel gauge in colours that stay apart in every common colour blindness (blue, orange,
/// vermillion for good, take care and low), each with a shape that says the same: marks along
/// the timer bar and a warning sign when it runs low, a word under the fuel gauge; and
/// arrows along the minimap's route. The game sets the usual colours; this shows them in
/// the safe ones after it, and gives them back when the setting goes off.
class ColourCues : public Component {
    CB_CLASS(ColourCues, Component)
public:
    enum class Level { Good, Caution, Low, Other };

    Ref<Image> timeBar, fuelGauge;
    Ref<Minimap> minimap;
    Ref<GameObject> timerMarks, timerWarning, fuelWordPanel;
    Ref<Text> fuelWord;

    /// Builds the cues beside the bar and the gauge (hidden until the setting is on).
    static ColourCues& install(ui::UiBuilder& b, GameObject& owner, Image& timeBar, Image& fuelGauge, Minimap& minimap);

    /// The state a colour the game gives tells: green good, yellow take care, red low.
    static Level levelOf(Color c);
    /// The safe colour for a state.
    static Color safeColour(Level l);

    void lateUpdate() override;

private:
    struct Shown {
        Color original, safe;
        bool active = false;
    };
    Level show(Image& image, Shown& shown, bool on);
    Shown time_, fuel_;
};

}  // namespace cb
