/*
 * Forwards the test buttons to the ad service. The plain banner is the top-left slot and the large
 * one the top-right large slot; each show and hide pair has to name the same slot, or the hide
 * button would leave its banner up.
 */
#include "ads/DemoScript.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(DemoScript) {
    cls.method("ShowInterstitial", &DemoScript::ShowInterstitial);
    cls.method("ShowBanner", &DemoScript::ShowBanner);
    cls.method("ShowBannerLarge", &DemoScript::ShowBannerLarge);
    cls.method("HideBanner", &DemoScript::HideBanner);
    cls.method("HideBannerLarge", &DemoScript::HideBannerLarge);
}

void DemoScript::ShowInterstitial() {
    AdsScript::Instance->ShowInterstitial();
}
void DemoScript::ShowBanner() {
    AdsScript::Instance->ShowTopLeftBanner();
}
void DemoScript::ShowBannerLarge() {
    AdsScript::Instance->ShowTopRightLargeBanner();
}
void DemoScript::HideBanner() {
    AdsScript::Instance->HideTopLeftBanner();
}
void DemoScript::HideBannerLarge() {
    AdsScript::Instance->HideTopRightLargeBanner();
}

}  // namespace cb
