/*
 * Passes each reward to the level or bus that exists at the moment of the call, and keeps no
 * pointer to either between calls. The boolean results tell the caller whether there was anything
 * to hand the reward to.
 */
#include "content/GameRewards.h"

#include "level/GameManager.h"
#include "vehicle/carRigidBody.h"

namespace cb {

bool GameRewards::doubleCoins() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    gm->doubleCoinsOnRewardedAd();
    return true;
}

bool GameRewards::extraLife() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    gm->lifeAfterLevelFailed();
    return true;
}

bool GameRewards::refillFuel() {
    carRigidBody* tank = carRigidBody::Instance.get();
    if (!tank) return false;
    tank->RefilFuel();
    return true;
}

bool GameRewards::multiplyReward(int k) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    // Only the factors 2, 3 and 4 have a handler; another value pays nothing and returns false.
    switch (k) {
        case 2: gm->DoubleXRewardOnVedio(); break;
        case 3: gm->TrippleXRewardOnVedio(); break;
        case 4: gm->FourXRewardOnVedio(); break;
        default: return false;
    }
    return true;
}

void GameRewards::disableRewardButton() {
    if (GameManager* gm = GameManager::instance.get()) gm->DisableXRewardButton();
}

}  // namespace cb
