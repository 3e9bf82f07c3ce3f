#pragma once
#include "platform/core/Component.h"

namespace cb {

/// Marks the loading icon; the icon's spin is the panel's own look.
class loadingIconRotator : public Component {
    CB_CLASS(loadingIconRotator, Component)
};

}  // namespace cb
