#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace cb {

class RigidBody;

/// The player bus's trigger handler (on the object with the bus's rigid body): trip points,
/// fuel pumps, water and traffic; and the refill animation of the fuel gauge.
class CarCollisionController : public Component {
    CB_CLASS(CarCollisionController, Component)
public:
    static Ref<CarCollisionController> Instance;
    /// The refill animation is running.
    static bool fuelchk;
    static void resetStatics();

    Ref<Image> loadingbar;
    /// Refill-animation progress in tank units; kept between refills.
    float currentamount = 0;
    float speed = 50;
    Ref<GameObject> FuelPannal;

    void start() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

    /// Holds the bus in place and stops the level timer.
    void FreezPlayer();
    /// Closes the refuel panel, runs the timer again and lets the bus move.
    void pannalof();

private:
    RigidBody& body();
};

}  // namespace cb
