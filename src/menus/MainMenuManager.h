#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cb {

/// The menu scene's home screen: coins, avatar and name, the settings, coins, about-us and
/// exit panels, the outgoing links with the one-time social rewards, share and e-mail.
/// Everything shown is rebuilt from the preference store; the coin texts every frame.
class MainMenuManager : public Component {
    CB_CLASS(MainMenuManager, Component)
public:
    /// Off for a copy outside the menu scene: no music set-up, no coin text on enabling.
    bool InMainScene = true;

    Ref<GameObject> settingsPanel, coinsPanel, aboutUsPanel, exitConfirmationPanel;
    Ref<GameObject> selectedLeftDrivePanel, unselectedLeftDrivePanel, selectedRightDrivePanel,
        unselectedRightDrivePanel;
    Ref<GameObject> selectedSteering, unSelectedSteering, selectedArrows, UnselectedArrows;
    Ref<Button> soundButtonOn, soundButtonOff;
    Ref<Slider> volumeSlider, fxSlider;
    Ref<Text> totalCashText, totalCashText1, totalCashText2;
    // Texts 1 and 2 offer a network's reward, text 3 says it was taken.
    Ref<Text> facebooktext1, facebooktext2, facebooktext3, twittertext1, twittertext2, twittertext3,
        sharetext1, sharetext2, sharetext3, youtubetext1, youtubetext2, youtubetext3;
    std::string rateUsLink, moreAppsLink, privacyPolicyLink;
    Ref<AudioSource> backgroundSound;
    AudioClipPtr MainAudio;
    Ref<Text> TextofAvatar;
    List<Ref<GameObject>> Avatars;
    Ref<GameObject> Mainmenu, LevelSlect;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    void checkDrivingPreference();
    void onLeftDriveRadioClick();
    void onRightDriveRadioClick();
    void onSteeringModeClick();
    void onArrowsModeClick();
    void Sound(float i);
    void setMusicVolume(int valueToSet);
    void setFxVolume(int valueToSet);
    void onSoundOnButtonClick();
    void onSoundOffButtonClick();
    void onSettingsPanelClick();
    void backFromSettingsPanel();
    void onCoinsPanelClick();
    void backFromCoinsPanel();
    void onAboutUsClick();
    void onAboutUsBackClick();
    void OnExitButtonClick();
    void onYesButtonClick();
    void onNoButtonClick();
    void onRateUsButtonClick();
    void onMoreAppsButtonClick();
    void onPrivacyPolicyButtonClick();
    void linkOpener(std::string linkToOpen);
    void facebookLikeButton();
    void twitterFollowButton();
    void shareButton();
    void youtubeSubscribeButton();
    void checkIfOfferAvailedOrNot();
    void shareGameButton();
    void SendEmail(std::string subjectOfMail);
    /// Form-data escaping with every "+" then written as "%20", as mail apps want spaces.
    std::string MyEscapeURL(std::string URL);

    Sequence Check_Coin();

private:
    void socialButton(std::string_view flag);
    void findMusicSource();
};

}  // namespace cb
