#pragma once
#include <future>

namespace cb {

/// How work that may run beside the frames is launched: on a thread of its own where the
/// build has threads; where it has none (the page), when its result is first asked for.
std::launch backgroundLaunch();

}  // namespace cb
