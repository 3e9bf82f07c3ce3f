/*
 * Shows and hides a single banner slot, the same one that the pause and failed-level panels drive.
 */
#include "ads/SidePannal.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(SidePannal) {}

void SidePannal::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->ShowBottomLeftLargeBanner();
}

void SidePannal::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideBottomLeftLargeBanner();
}

}  // namespace cb
