#pragma once
#include <cstddef>
#include <utility>
#include <string>
#include <vector>

#include "platform/core/Module.h"

namespace cb {

/// The captions of the sounds that started playing, in order, for whoever shows them.
class Captions : public Module {
public:
    struct Heard {
        std::string text;
        double at = 0;  // real seconds
    };
    void heard(std::string text, double at) { heard_.push_back({std::move(text), at}); }
    /// Everything heard since the last take, oldest first; clears the list.
    std::vector<Heard> take() { return std::exchange(heard_, {}); }

private:
    std::vector<Heard> heard_;
};

}  // namespace cb
