#pragma once
#include <map>
#include <string>
#include <vector>

namespace cb {

/// What a load asks the network for. The game only ever sends a plain one.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
    /// No keywords, no targeting, no extras.
    static AdRequest plain() { return {}; }
};

}  // namespace cb
