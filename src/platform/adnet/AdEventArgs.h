#pragma once
#include <string>

namespace cb {

/// Event data of an ad event; `message` is set for a failed load.
struct AdEventArgs {
    std::string message;
};

}  // namespace cb
