#pragma once
#include <optional>
#include <string_view>

#include "platform/render/Icon.h"

namespace cb {

/// Icons by the names scenes give sprites ("pause", "fuel-pump", "Steering Wheel"): case,
/// spaces, dashes and underscores do not matter.
class IconNames {
public:
    static std::optional<Icon> find(std::string_view name);
};

}  // namespace cb
