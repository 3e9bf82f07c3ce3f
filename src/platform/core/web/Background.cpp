#include "platform/core/Background.h"

namespace cb {

// The page has no shared-memory threads: a thread cannot be started there at all.
std::launch backgroundLaunch() { return std::launch::deferred; }

}  // namespace cb
