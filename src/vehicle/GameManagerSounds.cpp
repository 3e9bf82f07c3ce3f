// The bus's sounds, indicators, headlights, exhaust puffs and the radio.
#include "common/Required.h"
#include "level/GameManager.h"
#include "platform/drive/DashboardIndicator.h"
#include "platform/drive/VehicleController.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"

namespace cb {

// Undoes stopCarSound: the engine gets its pitch and volume ranges back, and the music returns to
// its driving level.
void GameManager::playCarSounds() {
    VehicleController& vc = busController();
    // The pick-up switches the engine's audio off for its cut-scene; nothing else turns it on.
    vc.engineAudio = true;
    vc.minEngineSoundPitch = 0.65f;
    vc.maxEngineSoundPitch = 1.65f;
    vc.minEngineSoundVolume = 0.05f;
    vc.maxEngineSoundVolume = 0.6f;
    backgroundMusic().volume = 0.3f;
}

// Silences the engine by closing its ranges to zero and leaves engineAudio as it is, so
// playCarSounds must run before the engine is heard again. The music drops from 0.3 to 0.05 but
// keeps playing.
void GameManager::stopCarSound() {
    VehicleController& vc = busController();
    vc.minEngineSoundPitch = 0;
    vc.maxEngineSoundPitch = 0;
    vc.minEngineSoundVolume = 0;
    vc.maxEngineSoundVolume = 0;
    backgroundMusic().volume = 0.05f;
}

void GameManager::playHorn() {
    horn->play();
    busController().horn = true;
}

// Pairs with playHorn: the sound and the controller's horn flag change together, so each press
// needs its release.
void GameManager::stopHorn() {
    horn->stop();
    busController().horn = false;
}
void GameManager::Pressurebrakesplay() { PressureBrakes->play(); }

// The three static flags are requests that last for one call: a set flag starts its sound or
// animation and is cleared here, so the next call stops it unless the flag was set again in
// between.
void GameManager::PlayReverseSound() {
    if (DashboardIndicator::SoundIsPlaying) {
        Indicators->play();
        DashboardIndicator::SoundIsPlaying = false;
    } else {
        Indicators->stop();
    }
    Animator& left = required<Animator>(*LeftInd, "animator");
    if (DashboardIndicator::LeftIndBool) {
        left.setEnabled(true);
        DashboardIndicator::LeftIndBool = false;
    } else {
        left.setEnabled(false);
    }
    Animator& right = required<Animator>(*RightInd, "animator");
    if (DashboardIndicator::RightIndBool) {
        right.setEnabled(true);
        DashboardIndicator::RightIndBool = false;
    } else {
        right.setEnabled(false);
    }
}

// The lamp object's own state decides the switch, so no separate flag can drift from it. The
// button is grey while the lights are on and white while they are off.
void GameManager::TurnOnAndOffHeadLights() {
    GameObject& lights = *HeadLights[busNumber()];
    Image& button = required<Image>(*HeadLightbutton, "image");
    if (lights.activeInHierarchy()) {
        lights.setActive(false);
        button.color = Color::white();
    } else {
        lights.setActive(true);
        button.color = Color::grey();
    }
}

void GameManager::StartButtonFun() {
    Exhausts[busNumber()]->setActive(true);
    startSequence(MoreExhaust());
}

void GameManager::VehicleExhaust() { startSequence(MoreExhaust()); }

// Sets both emitters of the current bus's exhaust, which must be its first two children. The speed
// is read once: at 10 or below the puff is large for two seconds and then shrinks, even if the bus
// pulls away meanwhile; above 10 it is small at once.
Sequence GameManager::MoreExhaust() {
    GameObject& exhaust = *Exhausts[busNumber()];
    auto setSize = [&exhaust](float size) {
        required<ParticleEmitter>(exhaust.child(0), "particle emitter").startSize = size;
        required<ParticleEmitter>(exhaust.child(1), "particle emitter").startSize = size;
    };
    const float speed = VehicleController::current->speed();
    if (speed <= 10) {
        setSize(20);
        co_await wait(2.0);
        setSize(3);
    } else {
        setSize(3);
    }
}

void GameManager::RadioButtonOn() { backgroundMusic().play(); }
void GameManager::RadioButtonOff() { backgroundMusic().stop(); }
void GameManager::playButtonClickSound() { buttonClickSound->play(); }

}  // namespace cb
