#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb {

/// A volume that lets traffic cars leaving it move under physics again.
class TrafficAICollision : public Component {
    CB_CLASS(TrafficAICollision, Component)
public:
    void onTriggerExit(GameObject& other) override;
};

}  // namespace cb
