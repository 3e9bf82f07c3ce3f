#pragma once
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace cb {

/// Drives an object's animation from bool parameters. What a parameter does is the
/// animation's own business (a door swings, a passenger walks, an arrow blinks).
class Animator : public Component {
    CB_CLASS(Animator, Component)
public:
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    const std::map<std::string, bool>& bools() const { return bools_; }

private:
    std::map<std::string, bool> bools_;
};

}  // namespace cb
