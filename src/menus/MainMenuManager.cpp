/*
 * Drives a menu whose settings, coins and rewards live in the preference store, with the panels
 * and texts here only showing them. The component works in two settings: with InMainScene set it
 * also takes charge of the background music, the volume and the reward texts, and without it those
 * steps are skipped. Button handlers write a preference and adjust the matching controls, while
 * update copies the coin total to the screen each frame. GameManager::nextbtn is shared with the
 * gameplay side and makes onEnable open the level screen in place of the menu. Driving choices are
 * passed on to drivePreferences, and reward payments to SocialReward.
 */
#include "menus/MainMenuManager.h"

#include <sstream>

#include "ads/AdsScript.h"
#include "common/DrivePreferences.h"
#include "common/PrefKeys.h"
#include "common/StoredNumbers.h"
#include "level/GameManager.h"
#include "menus/ShareSheet.h"
#include "menus/SocialReward.h"
#include "platform/core/SafeUrl.h"
#include "platform/core/World.h"
#include "platform/os/LinkSettings.h"
#include "platform/os/UrlEscape.h"

namespace cb {

CB_REFLECT(MainMenuManager) {
    cls.field("InMainScene", &MainMenuManager::InMainScene);
    cls.field("settingsPanel", &MainMenuManager::settingsPanel);
    cls.field("coinsPanel", &MainMenuManager::coinsPanel);
    cls.field("aboutUsPanel", &MainMenuManager::aboutUsPanel);
    cls.field("exitConfirmationPanel", &MainMenuManager::exitConfirmationPanel);
    cls.field("selectedLeftDrivePanel", &MainMenuManager::selectedLeftDrivePanel);
    cls.field("unselectedLeftDrivePanel", &MainMenuManager::unselectedLeftDrivePanel);
    cls.field("selectedRightDrivePanel", &MainMenuManager::selectedRightDrivePanel);
    cls.field("unselectedRightDrivePanel", &MainMenuManager::unselectedRightDrivePanel);
    cls.field("selectedSteering", &MainMenuManager::selectedSteering);
    cls.field("unSelectedSteering", &MainMenuManager::unSelectedSteering);
    cls.field("selectedArrows", &MainMenuManager::selectedArrows);
    cls.field("UnselectedArrows", &MainMenuManager::UnselectedArrows);
    cls.field("soundButtonOn", &MainMenuManager::soundButtonOn);
    cls.field("soundButtonOff", &MainMenuManager::soundButtonOff);
    cls.field("volumeSlider", &MainMenuManager::volumeSlider);
    cls.field("fxSlider", &MainMenuManager::fxSlider);
    cls.field("totalCashText", &MainMenuManager::totalCashText);
    cls.field("totalCashText1", &MainMenuManager::totalCashText1);
    cls.field("totalCashText2", &MainMenuManager::totalCashText2);
    cls.field("facebooktext1", &MainMenuManager::facebooktext1);
    cls.field("facebooktext2", &MainMenuManager::facebooktext2);
    cls.field("facebooktext3", &MainMenuManager::facebooktext3);
    cls.field("twittertext1", &MainMenuManager::twittertext1);
    cls.field("twittertext2", &MainMenuManager::twittertext2);
    cls.field("twittertext3", &MainMenuManager::twittertext3);
    cls.field("sharetext1", &MainMenuManager::sharetext1);
    cls.field("sharetext2", &MainMenuManager::sharetext2);
    cls.field("sharetext3", &MainMenuManager::sharetext3);
    cls.field("youtubetext1", &MainMenuManager::youtubetext1);
    cls.field("youtubetext2", &MainMenuManager::youtubetext2);
    cls.field("youtubetext3", &MainMenuManager::youtubetext3);
    cls.field("rateUsLink", &MainMenuManager::rateUsLink);
    cls.field("moreAppsLink", &MainMenuManager::moreAppsLink);
    cls.field("privacyPolicyLink", &MainMenuManager::privacyPolicyLink);
    cls.field("backgroundSound", &MainMenuManager::backgroundSound);
    cls.field("MainAudio", &MainMenuManager::MainAudio);
    cls.field("TextofAvatar", &MainMenuManager::TextofAvatar);
    cls.field("Avatars", &MainMenuManager::Avatars);
    cls.field("Mainmenu", &MainMenuManager::Mainmenu);
    cls.field("LevelSlect", &MainMenuManager::LevelSlect);

    cls.method("checkDrivingPreference", &MainMenuManager::checkDrivingPreference);
    cls.method("onLeftDriveRadioClick", &MainMenuManager::onLeftDriveRadioClick);
    cls.method("onRightDriveRadioClick", &MainMenuManager::onRightDriveRadioClick);
    cls.method("onSteeringModeClick", &MainMenuManager::onSteeringModeClick);
    cls.method("onArrowsModeClick", &MainMenuManager::onArrowsModeClick);
    cls.method("Sound", &MainMenuManager::Sound);
    cls.method("setMusicVolume", &MainMenuManager::setMusicVolume);
    cls.method("setFxVolume", &MainMenuManager::setFxVolume);
    cls.method("onSoundOnButtonClick", &MainMenuManager::onSoundOnButtonClick);
    cls.method("onSoundOffButtonClick", &MainMenuManager::onSoundOffButtonClick);
    cls.method("onSettingsPanelClick", &MainMenuManager::onSettingsPanelClick);
    cls.method("backFromSettingsPanel", &MainMenuManager::backFromSettingsPanel);
    cls.method("onCoinsPanelClick", &MainMenuManager::onCoinsPanelClick);
    cls.method("backFromCoinsPanel", &MainMenuManager::backFromCoinsPanel);
    cls.method("onAboutUsClick", &MainMenuManager::onAboutUsClick);
    cls.method("onAboutUsBackClick", &MainMenuManager::onAboutUsBackClick);
    cls.method("OnExitButtonClick", &MainMenuManager::OnExitButtonClick);
    cls.method("onYesButtonClick", &MainMenuManager::onYesButtonClick);
    cls.method("onNoButtonClick", &MainMenuManager::onNoButtonClick);
    cls.method("onRateUsButtonClick", &MainMenuManager::onRateUsButtonClick);
    cls.method("onMoreAppsButtonClick", &MainMenuManager::onMoreAppsButtonClick);
    cls.method("onPrivacyPolicyButtonClick", &MainMenuManager::onPrivacyPolicyButtonClick);
    cls.method("linkOpener", &MainMenuManager::linkOpener);
    cls.method("facebookLikeButton", &MainMenuManager::facebookLikeButton);
    cls.method("twitterFollowButton", &MainMenuManager::twitterFollowButton);
    cls.method("shareButton", &MainMenuManager::shareButton);
    cls.method("youtubeSubscribeButton", &MainMenuManager::youtubeSubscribeButton);
    cls.method("checkIfOfferAvailedOrNot", &MainMenuManager::checkIfOfferAvailedOrNot);
    cls.method("shareGameButton", &MainMenuManager::shareGameButton);
    cls.method("SendEmail", &MainMenuManager::SendEmail);
}

namespace {
constexpr const char* kMusicTag = "Background Music";
// The text opens with a carriage return and line feed, the line break that mailto bodies use;
// SendEmail escapes it together with the rest.
constexpr const char* kMailBody = "\r\nNew Vantrelle :";

// AdsScript::Instance can be empty, in which case this and showInterstitial do nothing and the
// menu carries on without ads.
void showSmartBanner() {
    if (AdsScript* ads = AdsScript::Instance.get()) ads->ShowSmartBanner();
}
void showInterstitial() {
    if (AdsScript* ads = AdsScript::Instance.get()) ads->ShowInterstitial();
}
void setShown(const Ref<Text>& t, bool shown) {
    t->gameObject().setActive(shown);
}

// Floats as a player would read them: 0.5, not 0.500000.
std::string formatFloat(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

// Looks the music source up by tag, stores it in backgroundSound and sets its level. A missing
// object and a missing audio source each throw a ContentError that says which it was, so
// backgroundSound is set whenever this returns.
void MainMenuManager::findMusicSource() {
    GameObject* music = world().findWithTag(kMusicTag);
    if (!music) throw ContentError(std::string("no active object tagged \"") + kMusicTag + "\"");
    AudioSource* source = music->getComponent<AudioSource>();
    if (!source) throw ContentError(music->path() + " has no audio source");
    backgroundSound = source;
    // This is the source's own level. The volume slider works on the listener's volume instead, so
    // moving it leaves this 0.5 alone.
    backgroundSound->volume = 0.5f;
}

// Outside the main scene the lookup is skipped, so no tagged music object is required there.
void MainMenuManager::awake() {
    if (!InMainScene) return;
    findMusicSource();
    log(formatFloat(backgroundSound->volume));
}

void MainMenuManager::onEnable() {
    // With a next level pending, the banner is asked for further down, after the level screen is
    // up. Either way it is requested once per call.
    if (!GameManager::nextbtn) showSmartBanner();
    if (InMainScene) {
        checkDrivingPreference();
        // 0 is the value onSoundOffButtonClick stores, so each opening in the main scene discards
        // an earlier press of the other sound button.
        prefs().setInt(keys::Music, 0);
        time().timeScale = 1;
        totalCashText->text = std::to_string(prefs().getInt(keys::TotalCash));
        // Rewards taken on an earlier visit or another screen show as taken from the start.
        checkIfOfferAvailedOrNot();
    } else {
        time().timeScale = 1;
        checkDrivingPreference();
    }
    // The face can be changed from the driver card: only the chosen one shows.
    const int avatar = stored::read(world(), stored::kAvatar);
    // Stored faces count from 1 and the list from 0, so avatar 3 shows Avatars[2] and hides the
    // other three. A value outside 1 to 4 leaves the faces as they are; within it, the list must
    // hold at least four entries.
    if (avatar >= 1 && avatar <= 4)
        for (int i = 0; i < 4; ++i) Avatars[i]->setActive(i == avatar - 1);
    if (GameManager::nextbtn) {
        // The player asked for the next level in the gameplay scene: open on the levels.
        GameManager::nextbtn = false;
        // The flag was cleared just above, so this detour happens once and the next opening shows
        // the menu again.
        LevelSlect->setActive(true);
        showSmartBanner();
        Mainmenu->setActive(false);
    }
}

void MainMenuManager::start() {
    // The name is filled in before the InMainScene check because it is shown in both kinds of
    // scene.
    TextofAvatar->text = prefs().getString(keys::NameAvatar);
    if (!InMainScene) return;
    prefs().setInt(keys::Music, 0);
    // The clip and playback below need backgroundSound, so the lookup has to come first. It also
    // puts the source's level back to 0.5.
    findMusicSource();
    backgroundSound->clip = MainAudio;
    backgroundSound->play();
    time().timeScale = 1;
    // keys::start marks that the defaults have been written. From then on the stored volume is
    // applied to both the listener and the slider, so that what is heard and what is shown agree.
    if (prefs().getInt(keys::start) == 1) {
        const float v = prefs().getFloat(keys::volume);
        world().audio().listenerVolume = v;
        volumeSlider->setValue(v);
    } else {
        // The very first start: full volume and the steering wheel.
        world().audio().listenerVolume = 1;
        // Without this mark the next start would come through here again and overwrite the
        // player's volume and steering choice with the defaults.
        prefs().setInt(keys::start, 1);
        prefs().setFloat(keys::volume, 1.0f);
        volumeSlider->setValue(1.0f);
        prefs().setInt(keys::SteeringModeToPlay, 1);
    }
    // The branch above may only just have stored the steering mode, so the driving controls are
    // brought into line with the store after it.
    checkDrivingPreference();
}

// The total is read again each frame, so coins paid or spent by other code appear without anyone
// notifying the menu. There is no InMainScene check: all three texts are used wherever this
// component runs.
void MainMenuManager::update() {
    const std::string cash = std::to_string(prefs().getInt(keys::TotalCash));
    totalCashText->text = cash;
    totalCashText1->text = cash;
    totalCashText2->text = cash;
}

void MainMenuManager::checkDrivingPreference() { drivePreferences::showStored(world(), *this); }

// The last argument picks the side: false for left here, true for right in the next handler. The
// component is passed along with the preferences.
void MainMenuManager::onLeftDriveRadioClick() { drivePreferences::chooseDriveSide(prefs(), *this, false); }

void MainMenuManager::onRightDriveRadioClick() { drivePreferences::chooseDriveSide(prefs(), *this, true); }

// true selects the steering wheel and false, in onArrowsModeClick, the arrows. The second log
// reads the mode back after the choice has been handled.
void MainMenuManager::onSteeringModeClick() {
    log("steer1");
    drivePreferences::chooseSteering(prefs(), *this, true);
    log("steer2ds  " + std::to_string(prefs().getInt(keys::SteeringModeToPlay)));
    log("steer1q");
}

void MainMenuManager::onArrowsModeClick() {
    log("steer2");
    drivePreferences::chooseSteering(prefs(), *this, false);
    log("steer2wws  " + std::to_string(prefs().getInt(keys::SteeringModeToPlay)));
}

// Takes the volume as a fraction, such as 0.35, and stores it as well as applying it, so start can
// restore it next time. The slider is not moved here, unlike in setMusicVolume.
void MainMenuManager::Sound(float i) {
    prefs().setFloat(keys::volume, i);
    world().audio().listenerVolume = i;
}

// An int parameter allows whole volumes only, so 0 gives silence and 1 the same full volume as a
// first start. The slider is set as well because the change did not come from it.
void MainMenuManager::setMusicVolume(int valueToSet) {
    const float v = static_cast<float>(valueToSet);
    prefs().setFloat(keys::volume, v);
    world().audio().listenerVolume = v;
    volumeSlider->setValue(v);
}

void MainMenuManager::setFxVolume(int valueToSet) {
    fxSlider->setValue(static_cast<float>(valueToSet));
}

// Stores 1 and swaps the two buttons, and onSoundOffButtonClick does the reverse with 0, so after
// either press exactly one of them is switched on. Neither touches the listener's volume.
void MainMenuManager::onSoundOnButtonClick() {
    prefs().setInt(keys::Music, 1);
    soundButtonOn->gameObject().setActive(false);
    soundButtonOff->gameObject().setActive(true);
}

void MainMenuManager::onSoundOffButtonClick() {
    prefs().setInt(keys::Music, 0);
    soundButtonOn->gameObject().setActive(true);
    soundButtonOff->gameObject().setActive(false);
}

// The panel is switched on before the ad is requested, so it opens whether or not there is an
// AdsScript to ask. OnExitButtonClick keeps the same order.
void MainMenuManager::onSettingsPanelClick() {
    settingsPanel->setActive(true);
    showInterstitial();
}

void MainMenuManager::backFromSettingsPanel() {
    settingsPanel->setActive(false);
}

void MainMenuManager::onCoinsPanelClick() {
    coinsPanel->setActive(true);
}

void MainMenuManager::backFromCoinsPanel() {
    coinsPanel->setActive(false);
    totalCashText->text = std::to_string(prefs().getInt(keys::TotalCash));
}

void MainMenuManager::onAboutUsClick() {
    aboutUsPanel->setActive(true);
}
void MainMenuManager::onAboutUsBackClick() {
    aboutUsPanel->setActive(false);
}

// Only asks for confirmation; the application quits from onYesButtonClick, and onNoButtonClick
// just closes the panel.
void MainMenuManager::OnExitButtonClick() {
    exitConfirmationPanel->setActive(true);
    showInterstitial();
}

void MainMenuManager::onYesButtonClick() {
    world().app().quit();
}
void MainMenuManager::onNoButtonClick() {
    exitConfirmationPanel->setActive(false);
}

void MainMenuManager::onRateUsButtonClick() {
    world().app().openUrl(rateUsLink);
}
void MainMenuManager::onMoreAppsButtonClick() {
    world().app().openUrl(moreAppsLink);
}
void MainMenuManager::onPrivacyPolicyButtonClick() {
    world().app().openUrl(privacyPolicyLink);
}
void MainMenuManager::linkOpener(std::string linkToOpen) {
    world().app().openUrl(linkToOpen);
}

// Shared by the four social buttons, which differ only in the preference flag they pass. The flag
// goes to SocialReward::grant, and the texts are brought up to date later by Check_Coin.
void MainMenuManager::socialButton(std::string_view flag) {
    SocialReward::grant(prefs(), flag);
    // Every press refreshes the texts, paid or not; the page opens through another binding.
    startSequence(Check_Coin());
}

void MainMenuManager::facebookLikeButton() {
    socialButton(keys::CoinsGivenOnFaceBookClick);
}
void MainMenuManager::twitterFollowButton() {
    socialButton(keys::CoinsGivenOnTwitterClick);
}
void MainMenuManager::shareButton() {
    socialButton(keys::CoinsGivenOnShareClick);
}
void MainMenuManager::youtubeSubscribeButton() {
    socialButton(keys::CoinsGivenOnYoutubeClick);
}

// Waits before rereading the flags, so the texts change a little after the press. Several presses
// may leave several of these running; that does no harm to the result, as each one only sets the
// texts from what is stored at that moment.
Sequence MainMenuManager::Check_Coin() {
    co_await wait(2.0);
    checkIfOfferAvailedOrNot();
}

void MainMenuManager::checkIfOfferAvailedOrNot() {
    // Rows must follow the order of SocialReward::flags, because one index n reads both; a
    // different order would change the wrong network's texts. The flags may not outnumber these
    // four rows.
    const Ref<Text>* texts[4][3] = {{&facebooktext1, &facebooktext2, &facebooktext3},
                                    {&twittertext1, &twittertext2, &twittertext3},
                                    {&sharetext1, &sharetext2, &sharetext3},
                                    {&youtubetext1, &youtubetext2, &youtubetext3}};
    for (std::size_t n = 0; n < SocialReward::flags.size(); ++n) {
        const int flag = prefs().getInt(SocialReward::flags[n]);
        // A flag of 0 hides the third text and leaves the first two as they are. A flag of 1 hides
        // the first two and shows the third. Any other value changes nothing.
        if (flag == 0) {
            setShown(*texts[n][2], false);
        } else if (flag == 1) {
            setShown(*texts[n][0], false);
            setShown(*texts[n][1], false);
            setShown(*texts[n][2], true);
        }
    }
}

void MainMenuManager::shareGameButton() {
    ShareSheet::shareGameLink(world());
}

// Builds a mailto link from the configured contact address, the given subject and the fixed body.
// Subject and body are escaped separately, so an & or = inside them cannot be read as part of the
// link's own query.
void MainMenuManager::SendEmail(std::string subjectOfMail) {
    const std::string s = MyEscapeURL(subjectOfMail);
    const std::string b = MyEscapeURL(kMailBody);
    world().app().openUrl("mailto:" + SafeUrl::mailAddress(LinkSettings::of(world()).contactEmail) + "?subject=" + s +
                          "&body=" + b);
}

// Escapes text for a mailto query. Form encoding writes a space as +, which mail programs may show
// literally, so each + becomes %20.
std::string MainMenuManager::MyEscapeURL(std::string URL) {
    std::string escaped = UrlEscape::formData(URL);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        // A plus sign typed in the text has already become %2B, so a + found here can only stand
        // for a space: "a+b c" is first "a%2Bb+c", then "a%2Bb%20c".
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

}  // namespace cb
