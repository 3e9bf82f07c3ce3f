/*
 * Searches the scene's top-level objects in order; the first match wins, null if none.
 */
#include "platform/core/Scene.h"

namespace cb {

GameObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace cb
