#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace cb {

/// The loading screen: shows its panel, waits 3 s and loads a scene in the background.
class loading : public Component {
    CB_CLASS(loading, Component)
public:
    Ref<GameObject> load;
    /// The started background load; kept, never inspected.
    AsyncLoad asyn;

    void load_screen(int Sean);
    Sequence loadingScreen(int scen);
};

}  // namespace cb
