/*
 * Shows a panel at once, hides a banner if the ads object exists, then waits before starting the
 * load.
 */
#include "shell/loading.h"

#include "ads/AdsScript.h"
#include "platform/core/World.h"

namespace cb {

CB_REFLECT(loading) {
    cls.field("load", &loading::load);
    cls.method("load_screen", &loading::load_screen);
}

void loading::load_screen(int Sean) {
    // The panel must be assigned, as it is used unchecked.
    load->setActive(true);
    startSequence(loadingScreen(Sean));
}

Sequence loading::loadingScreen(int scen) {
    if (AdsScript* ads = AdsScript::Instance.get()) ads->HideBottomLeftLargeBanner();
    co_await wait(3.0);
    asyn = world().loadSceneAsync(scen);
}

}  // namespace cb
