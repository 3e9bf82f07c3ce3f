#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"

namespace cb {

/// The menu scene's module switcher: one screen of `allModules` active at a time, and the
/// screen to open when the player comes back from a level.
class sceneSwitchManager : public Component {
    CB_CLASS(sceneSwitchManager, Component)
public:
    static Ref<sceneSwitchManager> instance;
    static void resetStatics();

    /// 0 main menu, 1 bus selection, 2 mode selection, 3 level selection, then others.
    List<Ref<GameObject>> allModules;
    bool deleteAllPreferences = false;
    Ref<AudioSource> buttonClickSound;

    void start() override;

    void turnOnModule(int moduleToOn);
    void turnOnModuleFromMode(int moduleToOn);
    void ModeSelectionBackButton();
    void turnOffAllModules();
    void playButtonClickSound();
};

}  // namespace cb
