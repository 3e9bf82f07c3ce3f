// The coin refill on the refuel panel.
#include "common/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/core/PreferenceStore.h"
#include "vehicle/CarCollisionController.h"
#include "vehicle/carRigidBody.h"

namespace cb {

void GameManager::stopFuelBurn() { carRigidBody::checkk = false; }

void GameManager::RefillBtnClick() {
    // A press while the refill animation runs would charge the same refill twice.
    if (CarCollisionController::fuelchk) return;
    const int cash = prefs().getInt(keys::TotalCash);
    if (carRigidBody::G90 && cash >= carRigidBody::CashToPay) {
        prefs().setInt(keys::TotalCash, cash - carRigidBody::CashToPay);
        CarCollisionController::fuelchk = true;
    } else {
        wariningPAnnal->setActive(true);
        startSequence(PannalOFf());
    }
}

Sequence GameManager::PannalOFf() {
    co_await wait(1.5);
    wariningPAnnal->setActive(false);
}

}  // namespace cb
