/*
 * Holds the process's one identity and builds variable names from its current prefix.
 */
#include "platform/core/AppIdentity.h"

namespace cb {

AppIdentity& appIdentity() {
    static AppIdentity identity;
    return identity;
}

std::string appVariable(std::string_view name) {
    return appIdentity().envPrefix + std::string(name);
}

}  // namespace cb
