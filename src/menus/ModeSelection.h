#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/ui/Text.h"

namespace cb {

/// The mode screen: Day, Autumn and Snow always open; Night opens when the first three
/// counters each stand at exactly 9 as the screen opens, or for 10000 coins, and stays open
/// through "NightMode". Also the coin total, one cross-promotion button, the free-coins
/// panel, the one-time social rewards and share.
class ModeSelection : public Component {
    CB_CLASS(ModeSelection, Component)
public:
    static constexpr int nightModePrice = 10000;

    /// Objects carrying the mode buttons; entry 2 is Night's.
    List<Ref<GameObject>> modesButtons;
    /// Locks over the mode buttons; entry 2 is Night's.
    List<Ref<GameObject>> lockImages;
    Ref<GameObject> NightMoodPannal;
    /// On the Night panel: its buy button, and the note shown in its place once Night is owned.
    Ref<GameObject> nightBuyButton;
    Ref<GameObject> nightOwnedNote;
    /// The panel's offer, reworded once Night is owned: the price no longer applies.
    Ref<Text> nightOfferText;
    std::string nightOfferLine = "Drive the city after dark. Unlock it for 10000 coins.";
    std::string nightOwnedLine = "Drive the city after dark: pick NIGHT to start.";
    Ref<GameObject> freeCoinsPanel;
    Ref<Text> totalCoinsText;
    List<Ref<GameObject>> CrossPromoAds;
    std::int32_t crossPromoAdToShow = 0;

    // Development switches and their values.
    bool customPrefs = false;
    std::int32_t daylevelscompleted = 0, autumnlevelscompleted = 0, snowlevelscompleted = 0,
                 nightlevelscompleted = 0, totalLevelsCompleted = 0;
    bool customLevelsCompletedPreferences = false;
    std::int32_t levelsCompleted = 0;
    bool deleteAllPreferences = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void modeToPlay(int modeToPlay);
    void openNightModePanel();
    void OnBuybtnclick();
    void Onbackbtn();
    void onFreeCoinsPanelClick();
    void onFreeCoinsPanelBackClick();
    void facebookLikeButton();
    void twitterFollowButton();
    void shareButton();
    void youtubeSubscribeButton();
    void linkOpener(std::string linkToOpen);
    void shareGameButton();

private:
    void unlockNightByProgress();
    void setNightOpen();
    void setNightInteractable(bool on);
    void showNightOffer();
};

}  // namespace cb
