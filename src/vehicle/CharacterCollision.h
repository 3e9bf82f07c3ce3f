#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb {

/// On a waiting passenger: reaching the bus door starts the boarding.
class CharacterCollision : public Component {
    CB_CLASS(CharacterCollision, Component)
public:
    void onTriggerEnter(GameObject& other) override;
};

}  // namespace cb
