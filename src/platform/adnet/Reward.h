#pragma once
#include <string>

namespace cb {

/// What a rewarded video grants, as the network reports it.
struct Reward {
    double amount = 0;
    std::string type;
};

}  // namespace cb
