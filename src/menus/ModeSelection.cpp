/*
 * Runs the mode selection screen on top of the preference store, which is the state its handlers
 * share. Each enabling decides whether Night can be pressed, from the progress counters and the
 * saved NightMode flag, refreshes the coin total and turns on one randomly picked cross-promotion
 * object, which disabling turns off again. A progress unlock and a purchase both end in NightMode
 * 1 and setNightOpen, so later checks need only the flag. The Night panel is filled by
 * showNightOffer before it is shown and again after a purchase. Rewards are paid through
 * SocialReward.
 */
#include "menus/ModeSelection.h"

#include <string>

#include "common/PrefKeys.h"
#include "menus/ShareSheet.h"
#include "menus/SocialReward.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace cb {

CB_REFLECT(ModeSelection) {
    cls.field("modesButtons", &ModeSelection::modesButtons);
    cls.field("lockImages", &ModeSelection::lockImages);
    cls.field("NightMoodPannal", &ModeSelection::NightMoodPannal);
    cls.field("nightBuyButton", &ModeSelection::nightBuyButton);
    cls.field("nightOwnedNote", &ModeSelection::nightOwnedNote);
    cls.field("nightOfferText", &ModeSelection::nightOfferText);
    cls.field("nightOfferLine", &ModeSelection::nightOfferLine);
    cls.field("nightOwnedLine", &ModeSelection::nightOwnedLine);
    cls.field("freeCoinsPanel", &ModeSelection::freeCoinsPanel);
    cls.field("totalCoinsText", &ModeSelection::totalCoinsText);
    cls.field("CrossPromoAds", &ModeSelection::CrossPromoAds);
    cls.field("crossPromoAdToShow", &ModeSelection::crossPromoAdToShow);
    cls.field("customPrefs", &ModeSelection::customPrefs);
    cls.field("daylevelscompleted", &ModeSelection::daylevelscompleted);
    cls.field("autumnlevelscompleted", &ModeSelection::autumnlevelscompleted);
    cls.field("snowlevelscompleted", &ModeSelection::snowlevelscompleted);
    cls.field("nightlevelscompleted", &ModeSelection::nightlevelscompleted);
    cls.field("totalLevelsCompleted", &ModeSelection::totalLevelsCompleted);
    cls.field("customLevelsCompletedPreferences", &ModeSelection::customLevelsCompletedPreferences);
    cls.field("levelsCompleted", &ModeSelection::levelsCompleted);
    cls.field("deleteAllPreferences", &ModeSelection::deleteAllPreferences);

    cls.method("modeToPlay", &ModeSelection::modeToPlay);
    cls.method("openNightModePanel", &ModeSelection::openNightModePanel);
    cls.method("OnBuybtnclick", &ModeSelection::OnBuybtnclick);
    cls.method("Onbackbtn", &ModeSelection::Onbackbtn);
    cls.method("onFreeCoinsPanelClick", &ModeSelection::onFreeCoinsPanelClick);
    cls.method("onFreeCoinsPanelBackClick", &ModeSelection::onFreeCoinsPanelBackClick);
    cls.method("facebookLikeButton", &ModeSelection::facebookLikeButton);
    cls.method("twitterFollowButton", &ModeSelection::twitterFollowButton);
    cls.method("shareButton", &ModeSelection::shareButton);
    cls.method("youtubeSubscribeButton", &ModeSelection::youtubeSubscribeButton);
    cls.method("linkOpener", &ModeSelection::linkOpener);
    cls.method("shareGameButton", &ModeSelection::shareGameButton);
}

namespace {
constexpr int kNight = 2;  // Night's entry in the button and lock lists
}

// Changes the button only and leaves the lock image alone. An entry without a Button raises
// ContentError with the object's path, so a wrongly built scene shows itself when the screen
// opens.
void ModeSelection::setNightInteractable(bool on) {
    Button* b = modesButtons[kNight]->getComponent<Button>();
    if (!b) throw ContentError(modesButtons[kNight]->path() + " carries no button");
    b->interactable = on;
}

void ModeSelection::setNightOpen() {
    setNightInteractable(true);
    lockImages[kNight]->setActive(false);
}

// Saving NightMode makes the unlock outlast the counters: 9, 9 and 9 opens Night, and when Day
// later reads 10 this test fails but onEnable still finds the flag at 1.
void ModeSelection::unlockNightByProgress() {
    // Exactly 9, not 9 or more: a mode whose last level is done stands at 10.
    if (prefs().getInt(keys::SnowLevelsCompleted) == 9 &&
        prefs().getInt(keys::AutumnLevelsCompleted) == 9 &&
        prefs().getInt(keys::DayLevelsCompleted) == 9) {
        setNightOpen();
        prefs().setInt(keys::NightMode, 1);
    }
}

void ModeSelection::onEnable() {
    // Runs before the development values are written, so progress already saved is counted before
    // customPrefs can overwrite it.
    unlockNightByProgress();
    if (customPrefs) {
        prefs().setInt(keys::DayLevelsCompleted, daylevelscompleted);
        prefs().setInt(keys::AutumnLevelsCompleted, autumnlevelscompleted);
        prefs().setInt(keys::SnowLevelsCompleted, snowlevelscompleted);
        prefs().setInt(keys::NightLevelsCompleted, nightlevelscompleted);
        prefs().setInt(keys::LevelsCompleted, totalLevelsCompleted);
    }
    // With NightMode 0 and customPrefs having just written 9, 9 and 9, the button is first
    // disabled here and then opened by the second unlock check below.
    if (prefs().getInt(keys::NightMode) == 1)
        setNightOpen();
    else
        setNightInteractable(false);
    unlockNightByProgress();  // again, so values just written take effect at once
    totalCoinsText->text = std::to_string(prefs().getInt(keys::TotalCash));
    const int n = random().range(0, 3);
    crossPromoAdToShow = n;
    log("Now showing the cross promo Ad number: " + std::to_string(n));
    // CrossPromoAds needs an entry for each number the draw can give, since n indexes the list
    // directly.
    CrossPromoAds[n]->setActive(true);
    // Comes after the customPrefs block, so levelsCompleted replaces totalLevelsCompleted when
    // both switches are on.
    if (customLevelsCompletedPreferences) prefs().setInt(keys::LevelsCompleted, levelsCompleted);
    if (deleteAllPreferences) prefs().wipe();
    log("The No Of Levels Completed " + std::to_string(prefs().getInt(keys::LevelsCompleted)));
}

// Clears the whole list: onEnable turns one object on without turning the others off, so picks
// would otherwise pile up.
void ModeSelection::onDisable() {
    for (const Ref<GameObject>& ad : CrossPromoAds) ad->setActive(false);
}

// Polls the store each frame because neither the purchase nor the rewards touch this text
// themselves.
void ModeSelection::update() {
    totalCoinsText->text = std::to_string(prefs().getInt(keys::TotalCash));
}

void ModeSelection::modeToPlay(int modeToPlay) {
    prefs().setInt(keys::ModeToPlay, modeToPlay);
}

void ModeSelection::openNightModePanel() {
    if (prefs().getInt(keys::NightMode) == 1) return;
    showNightOffer();
    NightMoodPannal->setActive(true);
}

void ModeSelection::OnBuybtnclick() {
    // Night is sold once: a second press, or a buy with Night already open, takes nothing.
    if (prefs().getInt(keys::NightMode) == 1) return;
    // The price itself is enough: 10000 coins buy Night and leave 0, 12500 leave 2500, and 9999
    // gets the notice and the closed panel.
    const int cash = prefs().getInt(keys::TotalCash);
    if (cash < nightModePrice) {
        // Said, not only closed: a panel that just shuts reads as a buy that did nothing.
        world().notices().post("Not enough coins: Night costs " + std::to_string(nightModePrice));
        Onbackbtn();
        return;
    }
    {
        PreferenceStore::Batch together(prefs());  // the mode with its price
        prefs().setInt(keys::TotalCash, cash - nightModePrice);
        prefs().setInt(keys::NightMode, 1);
    }
    setNightOpen();
    showNightOffer();
}

// Reads the flag afresh, so a purchase must save it before calling this. The offer text may be
// unset and is then skipped; the button and the note are required.
void ModeSelection::showNightOffer() {
    const bool owned = prefs().getInt(keys::NightMode) == 1;
    nightBuyButton->setActive(!owned);
    nightOwnedNote->setActive(owned);
    if (Text* offer = nightOfferText.get()) offer->text = owned ? nightOwnedLine : nightOfferLine;
}

void ModeSelection::Onbackbtn() {
    NightMoodPannal->setActive(false);
}

void ModeSelection::onFreeCoinsPanelClick() {
    freeCoinsPanel->setActive(true);
}

void ModeSelection::onFreeCoinsPanelBackClick() {
    freeCoinsPanel->setActive(false);
    totalCoinsText->text = std::to_string(prefs().getInt(keys::TotalCash));
}

// A first press pays 100 coins and sets the flag; later presses find it at 1 and pay nothing, so
// the result needs no handling here.
void ModeSelection::facebookLikeButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnFaceBookClick);
}
void ModeSelection::twitterFollowButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnTwitterClick);
}
void ModeSelection::shareButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnShareClick);
}
void ModeSelection::youtubeSubscribeButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnYoutubeClick);
}

void ModeSelection::linkOpener(std::string linkToOpen) {
    world().app().openUrl(linkToOpen);
}

void ModeSelection::shareGameButton() {
    ShareSheet::shareGameLink(world());
}

}  // namespace cb
