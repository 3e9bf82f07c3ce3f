/*
 * Runs the garage, where four buses are browsed, bought and chosen. The bus on show is held in the
 * BusToPlay preference, not in a member: the arrows write it, refreshLockState redraws the bars,
 * price and buttons from that bus's purchase flag, and arrowStates closes the ends. onEnable must
 * come first, since it returns to bus 0 and brings the controls in line. A purchase writes the
 * preferences and opens a panel; the layout follows when that panel is closed.
 */
#include "menus/BusSelection.h"

#include "common/PrefKeys.h"
#include "menus/ShareSheet.h"
#include "menus/SocialReward.h"
#include "platform/core/World.h"
#include "shell/dontDestryOnLoad.h"

namespace cb {

CB_REFLECT(BusSelection) {
    cls.field("buses", &BusSelection::buses);
    cls.field("busesResetPositions", &BusSelection::busesResetPositions);
    cls.field("CurrentActiveTruck", &BusSelection::CurrentActiveTruck);
    cls.field("buyBusButtons", &BusSelection::buyBusButtons);
    cls.field("leftArrowButton", &BusSelection::leftArrowButton);
    cls.field("rightArrowButton", &BusSelection::rightArrowButton);
    cls.field("playButton", &BusSelection::playButton);
    cls.field("busPriceImage", &BusSelection::busPriceImage);
    cls.field("busPriceText", &BusSelection::busPriceText);
    cls.field("busPrices", &BusSelection::busPrices);
    cls.field("accelerationSlider", &BusSelection::accelerationSlider);
    cls.field("handlingSlider", &BusSelection::handlingSlider);
    cls.field("brakeSlider", &BusSelection::brakeSlider);
    cls.field("accelerationSliderValue", &BusSelection::accelerationSliderValue);
    cls.field("handlingSliderValue", &BusSelection::handlingSliderValue);
    cls.field("brakeSliderValue", &BusSelection::brakeSliderValue);
    cls.field("successfulPurchasePanel", &BusSelection::successfulPurchasePanel);
    cls.field("UnSuccessfulPurchasePanel", &BusSelection::UnSuccessfulPurchasePanel);
    cls.field("freeCoinsPanel", &BusSelection::freeCoinsPanel);
    cls.field("totalCash", &BusSelection::totalCash);
    cls.field("totalCash1", &BusSelection::totalCash1);
    cls.field("facebooktext1", &BusSelection::facebooktext1);
    cls.field("facebooktext2", &BusSelection::facebooktext2);
    cls.field("facebooktext3", &BusSelection::facebooktext3);
    cls.field("twittertext1", &BusSelection::twittertext1);
    cls.field("twittertext2", &BusSelection::twittertext2);
    cls.field("twittertext3", &BusSelection::twittertext3);
    cls.field("sharetext1", &BusSelection::sharetext1);
    cls.field("sharetext2", &BusSelection::sharetext2);
    cls.field("sharetext3", &BusSelection::sharetext3);
    cls.field("youtubetext1", &BusSelection::youtubetext1);
    cls.field("youtubetext2", &BusSelection::youtubetext2);
    cls.field("youtubetext3", &BusSelection::youtubetext3);
    cls.field("buttonClickSound", &BusSelection::buttonClickSound);
    cls.field("backgroundSound", &BusSelection::backgroundSound);
    cls.field("MainAudio", &BusSelection::MainAudio);
    cls.field("deleteallpreferences", &BusSelection::deleteallpreferences);
    cls.field("unlockAllCars", &BusSelection::unlockAllCars);

    cls.method("onNextButtonClick", &BusSelection::onNextButtonClick);
    cls.method("onPreviousButtonClick", &BusSelection::onPreviousButtonClick);
    cls.method("busLocking", &BusSelection::busLocking);
    cls.method("busUnLocking", &BusSelection::busUnLocking);
    cls.method("lockingLines", &BusSelection::lockingLines);
    cls.method("UnlockingLines", &BusSelection::UnlockingLines);
    cls.method("onBuyButtonClick", &BusSelection::onBuyButtonClick);
    cls.method("onSuccessfulPanelOkButtonClick", &BusSelection::onSuccessfulPanelOkButtonClick);
    cls.method("onUnSuccessfulPanelOkButtonClick", &BusSelection::onUnSuccessfulPanelOkButtonClick);
    cls.method("onPlayButtonClick", &BusSelection::onPlayButtonClick);
    cls.method("BackButton", &BusSelection::BackButton);
    cls.method("setFromGarageBool", &BusSelection::setFromGarageBool);
    cls.method("resetCarsPositions", &BusSelection::resetCarsPositions);
    cls.method("playButtonSound", &BusSelection::playButtonSound);
    cls.method("onFreeCoinsPanelClick", &BusSelection::onFreeCoinsPanelClick);
    cls.method("onFreeCoinsPanelBackClick", &BusSelection::onFreeCoinsPanelBackClick);
    cls.method("facebookLikeButton", &BusSelection::facebookLikeButton);
    cls.method("twitterFollowButton", &BusSelection::twitterFollowButton);
    cls.method("shareButton", &BusSelection::shareButton);
    cls.method("youtubeSubscribeButton", &BusSelection::youtubeSubscribeButton);
    cls.method("checkIfOfferAvailedOrNot", &BusSelection::checkIfOfferAvailedOrNot);
    cls.method("linkOpener", &BusSelection::linkOpener);
    cls.method("shareGameButton", &BusSelection::shareGameButton);
}

namespace {
constexpr const char* kMusicTag = "Background Music";
}

// The result is used directly as a list index, so the stored number has to stay within 0 to 3.
int BusSelection::shownBus() const {
    return prefs().getInt(keys::BusToPlay);
}

// Looked up on the price image at each call; a badge without a button throws an error that names
// the object.
Button& BusSelection::badgeButton() const {
    Button* b = busPriceImage->getComponent<Button>();
    if (!b) throw ContentError(busPriceImage->gameObject().path() + " carries no button");
    return *b;
}

void BusSelection::onEnable() {
    // Written before refreshLockState below, which would otherwise draw the bus last shown.
    prefs().setInt(keys::BusToPlay, 0);
    CurrentActiveTruck = buses[0];
    buses[1]->setActive(false);
    buses[2]->setActive(false);
    buses[3]->setActive(false);
    CurrentActiveTruck->setActive(true);
    log("Vehicle Selection Enabled");
    // The wipe comes before the unlock, so with both switches on the buses still end up owned.
    if (deleteallpreferences) prefs().wipe();
    if (unlockAllCars) {
        prefs().setInt(keys::Bus1Purchased, 1);
        prefs().setInt(keys::Bus2Purchased, 1);
        prefs().setInt(keys::Bus3Purchased, 1);
    }
    // Bus 0 has nothing to its left. The right arrow needs no change here, as BackButton turns
    // both on when the garage is left.
    leftArrowButton->interactable = false;
    // Only bus 0's own controls: the buy button and the badge's state of the bus shown when
    // the garage was last left would stay over its Drive button.
    for (const Ref<Button>& buy : buyBusButtons) buy->gameObject().setActive(false);
    badgeButton().interactable = true;
    world().app().setNeverSleep();
    totalCash->text = std::to_string(prefs().getInt(keys::TotalCash));
    // Bus 0 is marked as owned after a possible wipe and before the refresh, so its Drive button
    // shows on an empty store too.
    prefs().setInt(keys::Bus0Purchased, 1);
    refreshLockState();
    // The music source is found by tag and replaces whatever backgroundSound held. A missing
    // object or source throws here rather than failing later at the volume.
    GameObject* music = world().findWithTag(kMusicTag);
    if (!music) throw ContentError(std::string("no active object tagged \"") + kMusicTag + "\"");
    AudioSource* source = music->getComponent<AudioSource>();
    if (!source) throw ContentError(music->path() + " has no audio source");
    backgroundSound = source;
    backgroundSound->volume = 0.5f;
    // The clip has to be in place before play, since the source may still hold another one.
    backgroundSound->clip = MainAudio;
    backgroundSound->play();
}

void BusSelection::start() {
    badgeButton().interactable = true;
}

// Reads the cash again each frame, so both labels follow coins that are added or spent elsewhere.
void BusSelection::update() {
    const std::string cash = std::to_string(prefs().getInt(keys::TotalCash));
    totalCash->text = cash;
    totalCash1->text = cash;
}

// Runs both checks on the same flag: 0 draws the locked layout and 1 the owned one, while the
// check that does not match just logs. With any other value the buttons stay as they were.
void BusSelection::refreshLockState() {
    busLocking();
    busUnLocking();
}

// The three value lists need an entry for each bus, as b indexes all of them.
void BusSelection::setBars(int b) {
    accelerationSlider->setValue(accelerationSliderValue[b]);
    handlingSlider->setValue(handlingSliderValue[b]);
    brakeSlider->setValue(brakeSliderValue[b]);
}

void BusSelection::busLocking() {
    const int b = shownBus();
    setBars(b);
    if (prefs().getInt(keys::busPurchasedKey(b)) == 0)
        lockingLines();
    else
        log("Default");
}

void BusSelection::busUnLocking() {
    const int b = shownBus();
    setBars(b);
    if (prefs().getInt(keys::busPurchasedKey(b)) == 1)
        UnlockingLines();
    else
        log("Default");
}

// Shows the buy button of the current bus only and does not hide the others; the arrow handlers
// hide the one being left.
void BusSelection::lockingLines() {
    const int b = shownBus();
    playButton->gameObject().setActive(false);
    buyBusButtons[b]->gameObject().setActive(true);
    busPriceImage->gameObject().setActive(true);
    busPriceText->text = busPrices[b];
}

void BusSelection::UnlockingLines() {
    const int b = shownBus();
    playButton->gameObject().setActive(true);
    buyBusButtons[b]->gameObject().setActive(false);
    busPriceImage->gameObject().setActive(false);
    busPriceText->text = busPrices[b];
}

// At an end only the outer arrow is switched off. The inner one is already on, because an end is
// reached from bus 1 or 2, where both are enabled, or through onEnable after BackButton.
void BusSelection::arrowStates(int b) {
    // The arrows alone keep the number within 0 to 3.
    if (b == 0) {
        leftArrowButton->interactable = false;
        log("Left Arrow Disabled");
    } else if (b == 3) {
        rightArrowButton->interactable = false;
        log("Right Arrow Disabled");
    } else if (b == 1 || b == 2) {
        leftArrowButton->interactable = true;
        rightArrowButton->interactable = true;
        log("No Arrow Disabled");
    }
}

// From bus 1, b becomes 2: 2 is stored, buy button 1 is hidden, the controls are drawn for bus 2,
// and model 1 gives way to model 2. The right arrow is off at bus 3, which keeps b inside the
// lists.
void BusSelection::onNextButtonClick() {
    const int b = shownBus() + 1;
    // Stored before the refresh, which reads the bus number back from the preferences.
    prefs().setInt(keys::BusToPlay, b);
    log(std::to_string(b));
    // The refresh touches the buy button of the new bus only, so the old one would stay on screen
    // without this.
    buyBusButtons[b - 1]->gameObject().setActive(false);
    refreshLockState();
    buses[b - 1]->setActive(false);
    CurrentActiveTruck = buses[b];
    CurrentActiveTruck->setActive(true);
    arrowStates(b);
    // The badge cannot be pressed on the last bus; onPreviousButtonClick and onEnable make it
    // pressable again.
    if (b == 3) badgeButton().interactable = false;
}

// The mirror of onNextButtonClick: here b + 1 is the bus being left, and the disabled left arrow
// keeps b from falling below 0.
void BusSelection::onPreviousButtonClick() {
    badgeButton().interactable = true;
    const int b = shownBus() - 1;
    prefs().setInt(keys::BusToPlay, b);
    log(std::to_string(b));
    buyBusButtons[b + 1]->gameObject().setActive(false);
    refreshLockState();
    buses[b + 1]->setActive(false);
    CurrentActiveTruck = buses[b];
    CurrentActiveTruck->setActive(true);
    arrowStates(b);
}

void BusSelection::onBuyButtonClick() {
    const int b = shownBus();
    const int c = prefs().getInt(keys::TotalCash);
    // Checked before b indexes the prices.
    if (b < 1 || b > 3) return;  // bus 0 is never for sale
    // Exact cash is enough: with 500 coins a price of 500 passes and leaves 0, so the subtraction
    // below cannot go negative.
    if (c < busPrice[b]) {
        UnSuccessfulPurchasePanel->setActive(true);
        return;
    }
    // The layout switches to the owned one when the success panel's OK refreshes it.
    {
        PreferenceStore::Batch together(prefs());  // the bus with its price
        prefs().setInt(keys::busPurchasedKey(b), 1);
        prefs().setInt(keys::TotalCash, c - busPrice[b]);
    }
    totalCash->text = std::to_string(prefs().getInt(keys::TotalCash));
    successfulPurchasePanel->setActive(true);
}

// The refresh now finds the purchase flag at 1 and swaps the buy button and price for the Drive
// button.
void BusSelection::onSuccessfulPanelOkButtonClick() {
    successfulPurchasePanel->setActive(false);
    refreshLockState();
}

void BusSelection::onUnSuccessfulPanelOkButtonClick() {
    UnSuccessfulPurchasePanel->setActive(false);
}

// BusToPlay goes back to 0 whenever the garage opens, so the bus chosen for the level is kept
// under a key of its own.
void BusSelection::onPlayButtonClick() {
    prefs().setInt(keys::BusToPlayInGame, prefs().getInt(keys::BusToPlay));
}

// Hides the model and frees both arrows; onEnable relies on this when it switches off only the
// left one.
void BusSelection::BackButton() {
    CurrentActiveTruck->setActive(false);
    leftArrowButton->interactable = true;
    rightArrowButton->interactable = true;
}

void BusSelection::setFromGarageBool() {
    dontDestryOnLoad::instance->comingFromGarage = true;
}

// Puts all four buses back on their marks, shown or not. Both lists need four entries in the same
// order.
void BusSelection::resetCarsPositions() {
    for (int i = 0; i < 4; ++i) {
        Transform& bus = buses[i]->transform();
        const Transform& pose = busesResetPositions[i]->transform();
        bus.setPosition(pose.position());
        bus.setEulerAngles(pose.eulerAngles());
    }
}

void BusSelection::playButtonSound() {
    buttonClickSound->play();
}

void BusSelection::onFreeCoinsPanelClick() {
    freeCoinsPanel->setActive(true);
}

// The free coins panel may have changed the cash, so the label is read again at once.
void BusSelection::onFreeCoinsPanelBackClick() {
    freeCoinsPanel->setActive(false);
    totalCash->text = std::to_string(prefs().getInt(keys::TotalCash));
}

// Each of the four offers passes its own preference key to the same grant call, so they are
// tracked separately.
void BusSelection::facebookLikeButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnFaceBookClick);
}
void BusSelection::twitterFollowButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnTwitterClick);
}
void BusSelection::shareButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnShareClick);
}
void BusSelection::youtubeSubscribeButton() {
    SocialReward::grant(prefs(), keys::CoinsGivenOnYoutubeClick);
}

void BusSelection::checkIfOfferAvailedOrNot() {
    // Rows are matched to SocialReward::flags by position, so both must list the offers in the
    // same order, and a fifth flag would need a fifth row.
    const Ref<Text>* texts[4][3] = {{&facebooktext1, &facebooktext2, &facebooktext3},
                                    {&twittertext1, &twittertext2, &twittertext3},
                                    {&sharetext1, &sharetext2, &sharetext3},
                                    {&youtubetext1, &youtubetext2, &youtubetext3}};
    for (std::size_t n = 0; n < SocialReward::flags.size(); ++n) {
        const int flag = prefs().getInt(SocialReward::flags[n]);
        // A flag of 0 shows the first two texts of the row and hides the third, and 1 does the
        // reverse. Other values leave all three as they are.
        if (flag != 0 && flag != 1) continue;
        (*texts[n][0])->gameObject().setActive(flag == 0);
        (*texts[n][1])->gameObject().setActive(flag == 0);
        (*texts[n][2])->gameObject().setActive(flag == 1);
    }
}

void BusSelection::linkOpener(std::string linkToOpen) {
    world().app().openUrl(linkToOpen);
}

void BusSelection::shareGameButton() {
    ShareSheet::shareGameLink(world());
}

}  // namespace cb
