/*
 * Reacts to what enters and leaves the trigger and runs the fuel stop. The other object's tag
 * decides the action: level events go to GameManager, while a fuel pump freezes the body, stops
 * the timer and opens a panel. Filling is then driven by update while fuelchk is set, and pannalof
 * undoes the stop.
 */
#include "vehicle/CarCollisionController.h"

#include "common/Required.h"
#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/carRigidBody.h"

namespace cb {

Ref<CarCollisionController> CarCollisionController::Instance;
bool CarCollisionController::fuelchk = false;

// Statics outlive the component, so a filling left under way would otherwise carry over.
void CarCollisionController::resetStatics() {
    Instance.reset();
    fuelchk = false;
}

CB_REFLECT(CarCollisionController) {
    cls.field("loadingbar", &CarCollisionController::loadingbar);
    cls.field("currentamount", &CarCollisionController::currentamount);
    cls.field("speed", &CarCollisionController::speed);
    cls.field("FuelPannal", &CarCollisionController::FuelPannal);
    cls.staticField("Instance", &CarCollisionController::Instance);
    cls.staticField("fuelchk", &CarCollisionController::fuelchk);
    cls.method("FreezPlayer", &CarCollisionController::FreezPlayer);
    cls.method("pannalof", &CarCollisionController::pannalof);
    cls.resetStatics(&CarCollisionController::resetStatics);
}

RigidBody& CarCollisionController::body() { return required<RigidBody>(gameObject(), "rigid body"); }

// The latest component to start takes over the reference.
void CarCollisionController::start() { Instance = this; }

void CarCollisionController::update() {
    if (!fuelchk) return;
    // At a speed of 20 the amount goes from 0 to 100 in 5 seconds of game time. The refill waits
    // for the update after 100 is reached: 98 plus a step of 4 gives 102, and the next pass clears
    // fuelchk and refuels once.
    if (currentamount < 100) {
        currentamount += speed * time().deltaTime;
    } else {
        fuelchk = false;
        carRigidBody::Instance->RefilFuel();
    }
    loadingbar->setFillAmount(currentamount / 100.0f);
}

void CarCollisionController::onTriggerEnter(GameObject& other) {
    // The limit is inclusive: a level of 94 stops at the pump, 94.5 drives on.
    if (other.compareTag("Fuelpump") && carRigidBody::CurrentFuel <= 94) {
        carRigidBody::Instance->CashCalculation();
        FuelPannal->setActive(true);
        GameManager::setTimerRunning(false);
        body().setConstraints(RigidBody::FreezeAll);
    }
    if (other.compareTag("First Trigger")) GameManager::instance->OnFirstTriggerLoadPanel();
    if (other.compareTag("Second Trigger")) GameManager::instance->On2ndTriggerUnLoadPanel();
    if (other.compareTag("Third Trigger")) GameManager::instance->LevelComplete();
    // A kinematic body is not moved by forces or collisions; onTriggerExit turns this off again.
    if (other.compareTag("TrafficCar")) required<RigidBody>(other, "rigid body").setKinematic(true);
    if (other.compareTag("water")) GameManager::instance->GameOver();
}

void CarCollisionController::onTriggerExit(GameObject& other) {
    if (!other.compareTag("TrafficCar")) return;
    log("AI Car Exited");
    required<RigidBody>(other, "rigid body").setKinematic(false);
}

// The same hold as at the pump, without the panel; pannalof releases it too.
void CarCollisionController::FreezPlayer() {
    body().setConstraints(RigidBody::FreezeAll);
    GameManager::setTimerRunning(false);
}

void CarCollisionController::pannalof() {
    FuelPannal->setActive(false);
    GameManager::setTimerRunning(true);
    // Lifts all constraints, including any the body had before it was frozen.
    body().setConstraints(RigidBody::None);
}

}  // namespace cb
