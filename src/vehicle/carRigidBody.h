#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

/// The bus's fuel tank: the burn while the accelerator is held, the gauge colours, the
/// low-fuel warning, the nearly-empty stop with its price, and the refill.
class carRigidBody : public Component {
    CB_CLASS(carRigidBody, Component)
public:
    static Ref<carRigidBody> Instance;
    /// A refill price has been computed in this run; never cleared.
    static bool G90;
    /// The burn switch: fuel burns only while set.
    static bool checkk;
    static float CurrentFuel;
    static std::int32_t CashToPay;
    static void resetStatics();

    Ref<Image> loadingbar;
    float currentamount = 100;
    float speed = 1;
    Ref<GameObject> warinigpnl;
    bool amount = false;
    bool amountend = false;
    Ref<Text> fuelcash;
    Ref<GameObject> FuelPannal;
    float MaxFuel = 0;

    void start() override;
    void update() override;

    void reduceDrag();
    void IncreaseDrag();
    void CashCalculation();
    void RefilFuel();
    void Pannaloff();
    Sequence warningof();
};

}  // namespace cb
