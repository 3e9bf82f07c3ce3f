/*
 * Checks the level manager's sound, exhaust, indicator and headlight actions by calling them
 * directly and reading what they leave on the audio sources, emitters, animators and images.
 * Engine sound and exhaust act on the bus in play, whose index is the third argument of
 * startLevel. The indicator flags are statics that PlayReverseSound reads and clears, so they have
 * to be set anew before a call that should tick.
 */
#include "level/GameplayFixture.h"
#include "platform/drive/DashboardIndicator.h"

using namespace cb;
using namespace cb::test;

namespace {

using Sounds = GameplayFixture;

TEST_F(Sounds, EngineSoundProfileAndMusicVolume) {
    startLevel(0, 0, 2);
    AudioSource& bg = *music->getComponent<AudioSource>();
    // This zeroes the engine's pitch and volume ranges and turns the music down to 0.05, so
    // playCarSounds has to write all five values back.
    gm->stopCarSound();
    VehicleController& vc = controller(2);
    EXPECT_EQ(vc.minEngineSoundPitch, 0.0f);
    EXPECT_EQ(vc.maxEngineSoundPitch, 0.0f);
    EXPECT_EQ(vc.minEngineSoundVolume, 0.0f);
    EXPECT_EQ(vc.maxEngineSoundVolume, 0.0f);
    EXPECT_FLOAT_EQ(bg.volume, 0.05f);
    gm->playCarSounds();
    EXPECT_FLOAT_EQ(vc.minEngineSoundPitch, 0.65f);
    EXPECT_FLOAT_EQ(vc.maxEngineSoundPitch, 1.65f);
    EXPECT_FLOAT_EQ(vc.minEngineSoundVolume, 0.05f);
    EXPECT_FLOAT_EQ(vc.maxEngineSoundVolume, 0.6f);
    EXPECT_FLOAT_EQ(bg.volume, 0.3f);
    EXPECT_EQ(controller(0).maxEngineSoundVolume, 0.6f) << "only the bus in play changes";

    bg.clip = std::make_shared<AudioClip>();
    gm->RadioButtonOn();
    EXPECT_TRUE(bg.isPlaying());
    gm->RadioButtonOff();
    EXPECT_FALSE(bg.isPlaying());
}

TEST_F(Sounds, ExhaustPuffsOnlyFromLowSpeed) {
    startLevel(0, 0, 1);
    GameObject& exhaust = *gm->Exhausts[1];
    auto size = [&](int i) { return exhaust.child(i).getComponent<ParticleEmitter>()->startSize; };

    // 10.0 still gives a puff and 10.5 further down does not, so the speed limit lies between
    // them.
    controller(1).reportDrive(10.0f, 900);
    gm->StartButtonFun();
    EXPECT_TRUE(exhaust.activeSelf());
    EXPECT_EQ(size(0), 20.0f);
    EXPECT_EQ(size(1), 20.0f);
    run(1.0);
    gm->VehicleExhaust();  // a second press a second later
    // 2.05 s after the first press its puff has ended and put the size back to 3, though the
    // second press is just 1.05 s old.
    run(1.05);
    EXPECT_EQ(size(0), 3.0f) << "the first puff's end cuts the second short";
    run(1.0);
    EXPECT_EQ(size(1), 3.0f);

    controller(1).reportDrive(10.5f, 900);
    gm->VehicleExhaust();
    EXPECT_EQ(size(0), 3.0f);
}

TEST_F(Sounds, IndicatorFlagsStartTheTickAndOneArrow) {
    startLevel();
    Animator& left = *gm->LeftInd->getComponent<Animator>();
    Animator& right = *gm->RightInd->getComponent<Animator>();
    DashboardIndicator::SoundIsPlaying = true;
    DashboardIndicator::LeftIndBool = true;
    gm->PlayReverseSound();
    EXPECT_EQ(gm->Indicators->playCount(), 1u);
    EXPECT_TRUE(left.enabled());
    EXPECT_FALSE(right.enabled());
    EXPECT_FALSE(DashboardIndicator::SoundIsPlaying);
    EXPECT_FALSE(DashboardIndicator::LeftIndBool);

    // The right flag switches the left arrow off as well as the right one on, so the two do not
    // run together.
    DashboardIndicator::SoundIsPlaying = true;
    DashboardIndicator::RightIndBool = true;
    gm->PlayReverseSound();
    EXPECT_EQ(gm->Indicators->playCount(), 2u);
    EXPECT_FALSE(left.enabled());
    EXPECT_TRUE(right.enabled());

    gm->PlayReverseSound();  // switched off: no flags
    EXPECT_EQ(gm->Indicators->playCount(), 2u);
    EXPECT_FALSE(left.enabled());
    EXPECT_FALSE(right.enabled());
}

TEST_F(Sounds, HeadlightButtonTogglesAndColours) {
    startLevel(0, 3, 0);
    Image& button = *gm->HeadLightbutton->getComponent<Image>();
    // The button flips whatever state it finds, so the lit start has to be certain. Grey goes with
    // lights on, white with lights off.
    ASSERT_TRUE(gm->HeadLights[0]->activeSelf());
    gm->TurnOnAndOffHeadLights();
    EXPECT_FALSE(gm->HeadLights[0]->activeSelf());
    EXPECT_EQ(button.color, Color::white());
    gm->TurnOnAndOffHeadLights();
    EXPECT_TRUE(gm->HeadLights[0]->activeSelf());
    EXPECT_EQ(button.color, Color::grey());
}

TEST_F(Sounds, ButtonsPlayTheirSources) {
    startLevel();
    gm->playHorn();
    gm->Pressurebrakesplay();
    gm->playButtonClickSound();
    EXPECT_EQ(gm->horn->playCount(), 1u);
    EXPECT_EQ(gm->PressureBrakes->playCount(), 1u);
    EXPECT_EQ(gm->buttonClickSound->playCount(), 1u);
}

}  // namespace
