#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cb {

/// Sends a navigation agent to a target once, when the scene starts.
class NavmeshManager : public Component {
    CB_CLASS(NavmeshManager, Component)
public:
    Ref<GameObject> navmeshAgent;
    Ref<GameObject> target;
    void start() override;
};

}  // namespace cb
