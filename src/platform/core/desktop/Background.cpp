/*
 * Picks the policy that makes std::async run work on another thread.
 */
#include "platform/core/Background.h"

namespace cb {

std::launch backgroundLaunch() { return std::launch::async; }

}  // namespace cb
