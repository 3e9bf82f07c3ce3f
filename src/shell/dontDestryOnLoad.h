#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The flag carrier: one for the whole run, telling the menu scene where the player comes
/// from. A copy made by a later load of its scene destroys itself, so the flags survive.
class dontDestryOnLoad : public Component {
    CB_CLASS(dontDestryOnLoad, Component)
public:
    static Ref<dontDestryOnLoad> instance;
    static void resetStatics();

    bool comingFromGamePlay = false;
    bool comingFromGarage = false;
    bool comingFromGamePlayAfterCompletingMode = false;

    void awake() override;
    void start() override;
};

}  // namespace cb
