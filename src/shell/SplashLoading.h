#pragma once
#include "platform/core/Component.h"

namespace cb {

/// The splash: shows for 5.5 s, then loads the next scene by build index.
class SplashLoading : public Component {
    CB_CLASS(SplashLoading, Component)
public:
    void start() override;
    Sequence WaitForLoadingScreen();
};

}  // namespace cb
