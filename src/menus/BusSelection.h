#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cb {

/// The garage: one of four buses shown at a time with its three bars, browsed with the
/// arrows, bought for coins (bus 0 is free) and chosen for play. Ownership lives only in the
/// store; every opening starts again at bus 0.
class BusSelection : public Component {
    CB_CLASS(BusSelection, Component)
public:
    /// Prices of buses 0 to 3; bus 0 is never for sale.
    static constexpr int busPrice[4] = {0, 3000, 6000, 9000};

    List<Ref<GameObject>> buses;
    List<Ref<GameObject>> busesResetPositions;
    Ref<GameObject> CurrentActiveTruck;
    List<Ref<Button>> buyBusButtons;
    Ref<Button> leftArrowButton, rightArrowButton;
    Ref<Button> playButton;
    /// The price badge; it carries a button of its own.
    Ref<Image> busPriceImage;
    Ref<Text> busPriceText;
    List<std::string> busPrices;
    Ref<Slider> accelerationSlider, handlingSlider, brakeSlider;
    List<float> accelerationSliderValue, handlingSliderValue, brakeSliderValue;
    Ref<GameObject> successfulPurchasePanel, UnSuccessfulPurchasePanel;
    Ref<GameObject> freeCoinsPanel;
    Ref<Text> totalCash, totalCash1;
    Ref<Text> facebooktext1, facebooktext2, facebooktext3, twittertext1, twittertext2, twittertext3,
        sharetext1, sharetext2, sharetext3, youtubetext1, youtubetext2, youtubetext3;
    Ref<AudioSource> buttonClickSound;
    Ref<AudioSource> backgroundSound;
    AudioClipPtr MainAudio;
    // Development switches.
    bool deleteallpreferences = false;
    bool unlockAllCars = false;

    void onEnable() override;
    void start() override;
    void update() override;

    void onNextButtonClick();
    void onPreviousButtonClick();
    void busLocking();
    void busUnLocking();
    void lockingLines();
    void UnlockingLines();
    void onBuyButtonClick();
    void onSuccessfulPanelOkButtonClick();
    void onUnSuccessfulPanelOkButtonClick();
    void onPlayButtonClick();
    void BackButton();
    void setFromGarageBool();
    void resetCarsPositions();
    void playButtonSound();
    void onFreeCoinsPanelClick();
    void onFreeCoinsPanelBackClick();
    void facebookLikeButton();
    void twitterFollowButton();
    void shareButton();
    void youtubeSubscribeButton();
    void checkIfOfferAvailedOrNot();
    void linkOpener(std::string linkToOpen);
    void shareGameButton();

private:
    void refreshLockState();
    void setBars(int b);
    void arrowStates(int b);
    Button& badgeButton() const;
    int shownBus() const;
};

}  // namespace cb
