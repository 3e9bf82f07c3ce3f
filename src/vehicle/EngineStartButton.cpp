/*
 * Each frame asks the current vehicle whether its engine runs and writes the label and rim afresh
 * from the answer; with no vehicle the button looks stopped. Either part may be left unassigned.
 */
#include "vehicle/EngineStartButton.h"

#include "platform/drive/VehicleController.h"

namespace cb {

CB_REFLECT(EngineStartButton) {
    cls.field("label", &EngineStartButton::label);
    cls.field("back", &EngineStartButton::back);
    cls.field("offText", &EngineStartButton::offText);
    cls.field("runningText", &EngineStartButton::runningText);
}

void EngineStartButton::update() {
    const VehicleController* vc = VehicleController::current.get();
    const bool running = vc && vc->engineRunning();
    if (Text* t = label.get()) {
        // The scene's size is the one for the short word.
        if (!seen_) offFontSize_ = t->fontSize, seen_ = true;
        t->text = running ? runningText : offText;
        // The scene's size was saved before this first write, so stopping the engine restores it.
        t->fontSize = running ? runningFontSize : offFontSize_;
    }
    if (Image* img = back.get()) {
        img->borderColor = running ? litRim : Color::clear();
        img->borderWidth = running ? litRimWidth : 0.0f;
    }
}

}  // namespace cb
