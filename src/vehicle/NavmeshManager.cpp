/*
 * Gives the agent the target's position at start; it is read once, so moving the target later does
 * not redirect the agent.
 */
#include "vehicle/NavmeshManager.h"

#include "common/Required.h"
#include "platform/nav/NavAgent.h"

namespace cb {

CB_REFLECT(NavmeshManager) {
    cls.field("navmeshAgent", &NavmeshManager::navmeshAgent);
    cls.field("target", &NavmeshManager::target);
}

void NavmeshManager::start() {
    required<NavAgent>(*navmeshAgent, "navigation agent").setDestination(target->transform().position());
}

}  // namespace cb
