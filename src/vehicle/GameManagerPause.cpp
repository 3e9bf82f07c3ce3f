// Pause and resume: the world keeps running, only the bus and the level timer stop. Resume
// gives back what the pause found, with whatever the level did under the panel.
#include "ads/AdsScript.h"
#include "common/Required.h"
#include "level/GameManager.h"
#include "level/TimeManager.h"
#include "platform/core/Time.h"
#include "platform/drive/VehicleController.h"
#include "platform/physics/RigidBody.h"

namespace cb {

void GameManager::onPauseButtonClick() { startSequence(pauseButtonCo()); }

Sequence GameManager::pauseButtonCo() {
    pausePanel->setActive(true);
    // A second pause keeps what the first one found.
    if (!pauseHold_) {
        RigidBody& body = required<RigidBody>(bus(), "rigid body");
        pauseHold_ = PauseHold{TimeManager::istimerstart, body.isKinematic(), busController().playerControl};
        body.setKinematic(true);
        busController().playerControl = false;
        TimeManager::istimerstart = false;
    }
    co_return;
}

void GameManager::onResumeButtonClick() {
    if (!pauseHold_) {
        // Nothing was paused: the driving values.
        time().timeScale = 1;
        pausePanel->setActive(false);
        if (AdsScript* ads = AdsScript::Instance.get()) ads->ShowTopRighttBanner();
        TimeManager::istimerstart = true;
        releaseBus();
        giveControl();
        return;
    }
    // The time scale is the level's own (a cut-scene's slow motion): the pause never changed it.
    const PauseHold held = *pauseHold_;
    pauseHold_.reset();
    pausePanel->setActive(false);
    if (AdsScript* ads = AdsScript::Instance.get()) ads->ShowTopRighttBanner();
    TimeManager::istimerstart = held.timerRunning;
    if (held.busHeld) freezeBus();
    else releaseBus();
    if (held.control) giveControl();
    else takeControl();
}

void GameManager::setTimerRunning(bool on) {
    GameManager* gm = instance.get();
    if (gm && gm->pauseHold_) gm->pauseHold_->timerRunning = on;
    else TimeManager::istimerstart = on;
}

}  // namespace cb
