// Pause and resume: the world keeps running, only the bus and the level timer stop.
#include "ads/AdsScript.h"
#include "level/GameManager.h"
#include "level/Required.h"
#include "level/TimeManager.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"

namespace cb {

void GameManager::onPauseButtonClick() { startSequence(pauseButtonCo()); }

Sequence GameManager::pauseButtonCo() {
    pausePanel->setActive(true);
    freezeBus();
    takeControl();
    TimeManager::istimerstart = false;
    co_return;
}

void GameManager::onResumeButtonClick() {
    time().timeScale = 1;
    pausePanel->setActive(false);
    if (AdsScript* ads = AdsScript::Instance.get()) ads->ShowTopRighttBanner();
    TimeManager::istimerstart = true;
    releaseBus();
    giveControl();
}

}  // namespace cb
