/*
 * Runs the fuel tank as a level that the pedal handlers drain through one switch, checkk. While it
 * is set, update burns fuel by frame time; as the level falls it recolours the bar, raises a
 * warning at 25 and stops the bus with a price at 5. RefilFuel restores the level and rearms both
 * events. CurrentFuel is a class-wide copy of the level, so code that changes currentamount has to
 * keep the two in step.
 */
#include "vehicle/carRigidBody.h"

#include <string>

#include "common/Required.h"
#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/CarCollisionController.h"

namespace cb {

Ref<carRigidBody> carRigidBody::Instance;
bool carRigidBody::G90 = false;
bool carRigidBody::checkk = false;
float carRigidBody::CurrentFuel = 0;
std::int32_t carRigidBody::CashToPay = 0;

void carRigidBody::resetStatics() {
    Instance.reset();
    G90 = false;
    checkk = false;
    CurrentFuel = 0;
    CashToPay = 0;
}

CB_REFLECT(carRigidBody) {
    cls.field("loadingbar", &carRigidBody::loadingbar);
    cls.field("currentamount", &carRigidBody::currentamount);
    cls.field("speed", &carRigidBody::speed);
    cls.field("warinigpnl", &carRigidBody::warinigpnl);
    cls.field("amount", &carRigidBody::amount);
    cls.field("amountend", &carRigidBody::amountend);
    cls.field("fuelcash", &carRigidBody::fuelcash);
    cls.field("FuelPannal", &carRigidBody::FuelPannal);
    cls.field("MaxFuel", &carRigidBody::MaxFuel);
    cls.staticField("Instance", &carRigidBody::Instance);
    cls.staticField("G90", &carRigidBody::G90);
    cls.staticField("checkk", &carRigidBody::checkk);
    cls.staticField("CurrentFuel", &carRigidBody::CurrentFuel);
    cls.staticField("CashToPay", &carRigidBody::CashToPay);
    cls.method("reduceDrag", &carRigidBody::reduceDrag);
    cls.method("IncreaseDrag", &carRigidBody::IncreaseDrag);
    cls.method("CashCalculation", &carRigidBody::CashCalculation);
    cls.method("RefilFuel", &carRigidBody::RefilFuel);
    cls.method("Pannaloff", &carRigidBody::Pannaloff);
    cls.resetStatics(&carRigidBody::resetStatics);
}

namespace {
const Color kGreen = Color::bytes(14, 226, 0, 255);
const Color kYellow = Color::bytes(255, 255, 0, 255);
const Color kRed = Color::bytes(255, 0, 0, 255);
}  // namespace

void carRigidBody::start() {
    Instance = this;
    // The starting amount becomes the mark from which CashCalculation prices the missing fuel.
    MaxFuel = currentamount;
    // Both are class-wide and outlive the last level: its pedal and its tank are not this one's.
    checkk = false;
    CurrentFuel = currentamount;
}

void carRigidBody::update() {
    float& L = currentamount;
    if (checkk) {
        if (L > 0) {
            L -= speed * time().deltaTime;
            CurrentFuel = L;
        } else {
            GameManager::instance->GameOver();
        }
        // The bar's scale is fixed at 100 units whatever MaxFuel is, so 60 units fill it to 0.6.
        loadingbar->setFillAmount(L / 100.0f);
    }
    if (L == 100.0f) {
        if (amount) return;
        loadingbar->color = kGreen;
    }
    // The checks run from high to low and the last match wins: at 28 the bar is set yellow, then
    // red.
    if (L <= 60 && !amount) loadingbar->color = kYellow;
    if (L <= 30 && !amount) loadingbar->color = kRed;
    // amount latches here, so the warning comes once per tank and the colour stays as it is until
    // a refill.
    if (L <= 25 && !amount) {
        warinigpnl->setActive(true);
        startSequence(warningof());
        amount = true;
    }
    if (L <= 5 && !amountend) {
        CarCollisionController::Instance->FreezPlayer();
        CashCalculation();
        FuelPannal->setActive(true);
        checkk = false;
        amountend = true;
    }
}

void carRigidBody::reduceDrag() {
    GameManager& gm = *GameManager::instance;
    required<RigidBody>(gm.bus(), "rigid body").drag = 0.05f;
    checkk = true;
    gm.VehicleExhaust();
}

void carRigidBody::IncreaseDrag() {
    required<RigidBody>(GameManager::instance->bus(), "rigid body").drag = 0.3f;
    checkk = false;
}

void carRigidBody::CashCalculation() {
    // Each amount loses its fraction before the subtraction: with MaxFuel 100 and 4.9 left, the
    // price is (100 - 4) * 2 = 192.
    CashToPay = (static_cast<std::int32_t>(MaxFuel) - static_cast<std::int32_t>(currentamount)) * 2;
    fuelcash->text = std::to_string(CashToPay);
    G90 = true;
}

void carRigidBody::RefilFuel() {
    loadingbar->setFillAmount(1);
    currentamount = 100;
    CurrentFuel = currentamount;  // the pump compares this; a full tank must not be stopped
    Pannaloff();
    amount = false;
    amountend = false;
}

void carRigidBody::Pannaloff() { CarCollisionController::Instance->pannalof(); }

Sequence carRigidBody::warningof() {
    // The wait suspends only this sequence; update goes on running during the ten seconds.
    co_await wait(10.0);
    warinigpnl->setActive(false);
}

}  // namespace cb
