/*
 * Checks how the stored drive side and steering mode pick the on-screen controls. Level start
 * reads both preferences, shows one of four canvas layouts and wires its buttons into
 * OnScreenInput. The click handlers, in the level and on the settings panel, write the preferences
 * and swap the selection marks. The preferences therefore have to be in the store before
 * startLevel, and a change made during a level leaves the layout in use as it is.
 */
#include "level/GameplayFixture.h"
#include "vehicle/Setting.h"

using namespace cb;
using namespace cb::test;

namespace {

using Controls = GameplayFixture;

TEST_F(Controls, StoredDriveSideAndSteeringModeChooseTheLayout) {
    struct Case {
        // d is the stored drive side (0 left, 1 right) and s the steering mode (0 arrows, 1
        // wheel). The six numbers index controllableButtonsToAssign: left arrows use 0 to 4, right
        // arrows 5 to 9, the left wheel 10 to 13 and the right wheel 14 to 17.
        int d, s;
        const char* layout;
        VehicleController::MobileInput mode;
        int accel, brake, right, left, wheel, handBrake;  // -1: slot left as it was
    };
    using M = VehicleController::MobileInput;
    for (const Case c : {Case{0, 0, "ArrowsLeft", M::TouchButtons, 0, 1, 2, 3, -1, 4},
                         Case{1, 0, "ArrowsRight", M::TouchButtons, 5, 6, 7, 8, -1, 9},
                         Case{0, 1, "WheelLeft", M::SteeringWheel, 10, 11, -1, -1, 12, 13},
                         Case{1, 1, "WheelRight", M::SteeringWheel, 14, 15, -1, -1, 16, 17},
                         // No such side: mended to the left one.
                         Case{2, 1, "WheelLeft", M::SteeringWheel, 10, 11, -1, -1, 12, 13}}) {
        SCOPED_TRACE(std::to_string(c.d) + "," + std::to_string(c.s));
        // gtest has already called SetUp once; calling it again gives each row a fresh start. The
        // preferences go in before startLevel because that is when they are read.
        SetUp();
        store.setInt(keys::DriveModeToPlay, c.d);
        store.setInt(keys::SteeringModeToPlay, c.s);
        startLevel();
        int shown = 0;
        for (auto* name : {"ArrowsLeft", "ArrowsRight", "WheelLeft", "WheelRight"}) {
            const bool on = obj(std::string("Canvas/") + name).activeSelf();
            shown += on;
            EXPECT_EQ(on, std::string(name) == c.layout) << name;
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(VehicleController::mobileInputMode, c.mode);
        OnScreenInput& in = *gm->canvas->getComponent<OnScreenInput>();
        auto control = [&](int i) -> GameObject* { return i < 0 ? nullptr : gm->controllableButtonsToAssign[i].get(); };
        // An unassigned slot comes out as nullptr, the same as control(-1), so the wheel rows also
        // prove that the two arrow slots stayed empty.
        auto owner = [](auto& ref) -> GameObject* { return ref.alive() ? &ref->gameObject() : nullptr; };
        EXPECT_EQ(owner(in.accelerator), control(c.accel));
        EXPECT_EQ(owner(in.brake), control(c.brake));
        EXPECT_EQ(owner(in.steerRight), control(c.right));
        EXPECT_EQ(owner(in.steerLeft), control(c.left));
        EXPECT_EQ(owner(in.steeringWheel), control(c.wheel));
        EXPECT_EQ(owner(in.handBrake), control(c.handBrake));
        // A stored 2 counts as left: that row expects the store to be rewritten to 0 and the left
        // mark to be the selected one.
        const bool left = c.d != 1;
        EXPECT_EQ(store.getInt(keys::DriveModeToPlay), left ? 0 : 1);
        EXPECT_EQ(gm->selectedLeftDrivePanel->activeSelf(), left);
        EXPECT_EQ(gm->unselectedLeftDrivePanel->activeSelf(), !left);
        EXPECT_EQ(gm->selectedRightDrivePanel->activeSelf(), !left);
        EXPECT_EQ(gm->unselectedRightDrivePanel->activeSelf(), left);
        TearDown();
    }
}

TEST_F(Controls, LevelStartLogsTheSteeringChoice) {
    store.setInt(keys::SteeringModeToPlay, 1);
    startLevel();
    // std::search wants these lines next to each other and in this order. The check for "steer2"
    // below relies on logged comparing whole lines, since "steer2ds  1" begins with the same
    // letters.
    const std::vector<std::string> wheel{"steer1", "steer2ds  1", "steer1q"};
    auto lines = world->log().captured();
    EXPECT_NE(std::search(lines.begin(), lines.end(), wheel.begin(), wheel.end()), lines.end());
    EXPECT_FALSE(logged("steer2"));

    SetUp();
    // With nothing stored the level falls back to mode 0, the arrows.
    store.wipe();
    startLevel();
    const std::vector<std::string> arrows{"steer2", "steer2wws  0"};
    lines = world->log().captured();
    EXPECT_NE(std::search(lines.begin(), lines.end(), arrows.begin(), arrows.end()), lines.end());
    EXPECT_FALSE(logged("steer1q"));
}

TEST_F(Controls, InLevelHandlersStoreAndMarkButKeepTheLayout) {
    startLevel();  // arrows, left
    // The click stores 1 and swaps the marks at once, without a frame, while the arrow buttons
    // stay up. The wheel layout has to wait for a later level start.
    gm->onSteeringModeClick();
    EXPECT_EQ(store.getInt(keys::SteeringModeToPlay), 1);
    EXPECT_TRUE(gm->selectedSteering->activeSelf());
    EXPECT_TRUE(gm->UnselectedArrows->activeSelf());
    EXPECT_FALSE(gm->selectedArrows->activeSelf());
    EXPECT_FALSE(gm->unSelectedSteering->activeSelf());
    EXPECT_TRUE(gm->controllableButtonsLeft->activeSelf());
    EXPECT_FALSE(gm->steeringModeLeft->activeSelf());

    gm->onRightDriveRadioClick();
    EXPECT_EQ(store.getInt(keys::DriveModeToPlay), 1);
    EXPECT_TRUE(gm->selectedRightDrivePanel->activeSelf());
    EXPECT_TRUE(gm->unselectedLeftDrivePanel->activeSelf());
    EXPECT_FALSE(gm->unselectedRightDrivePanel->activeSelf());
    EXPECT_FALSE(gm->selectedLeftDrivePanel->activeSelf());
    gm->onLeftDriveRadioClick();
    EXPECT_EQ(store.getInt(keys::DriveModeToPlay), 0);
    EXPECT_TRUE(gm->selectedLeftDrivePanel->activeSelf());
    EXPECT_FALSE(gm->selectedRightDrivePanel->activeSelf());
}

TEST_F(Controls, SettingPanelStoresMarksAndLogsOnlyTheLastSteeringLine) {
    startLevel();
    GameObject& panel = world->createObject("SettingPanel");
    Setting& s = panel.addComponent<Setting>();
    Ref<GameObject> marks[8];
    // Marks 0 to 3 belong to the steering mode and 4 to 7 to the drive side. The checks below look
    // at the selected ones: 0 against 3, then 4 against 6.
    for (int i = 0; i < 8; ++i) marks[i] = &world->createObject("Mark" + std::to_string(i), &panel);
    s.selectedArrows = marks[0];
    s.UnselectedArrows = marks[1];
    s.unSelectedSteering = marks[2];
    s.selectedSteering = marks[3];
    s.selectedRightDrivePanel = marks[4];
    s.unselectedRightDrivePanel = marks[5];
    s.selectedLeftDrivePanel = marks[6];
    s.unselectedLeftDrivePanel = marks[7];
    // Marking after the setup leaves just the handlers' own lines in sinceMark.
    world->log().mark();

    s.onArrowsModeClick();
    EXPECT_EQ(store.getInt(keys::SteeringModeToPlay), 0);
    EXPECT_TRUE(marks[0]->activeSelf());
    EXPECT_FALSE(marks[3]->activeSelf());
    s.onSteeringModeClick();
    EXPECT_EQ(store.getInt(keys::SteeringModeToPlay), 1);
    EXPECT_FALSE(marks[0]->activeSelf());
    EXPECT_TRUE(marks[3]->activeSelf());
    s.onRightDriveRadioClick();
    EXPECT_EQ(store.getInt(keys::DriveModeToPlay), 1);
    EXPECT_TRUE(marks[4]->activeSelf());
    EXPECT_FALSE(marks[6]->activeSelf());
    s.onLeftDriveRadioClick();
    EXPECT_EQ(store.getInt(keys::DriveModeToPlay), 0);
    EXPECT_TRUE(marks[6]->activeSelf());
    EXPECT_FALSE(marks[4]->activeSelf());
    // Comparing the whole list shows that the arrows click and both drive side clicks log nothing:
    // four clicks, one line.
    EXPECT_EQ(world->log().sinceMark(), std::vector<std::string>{"steer1q"});
}

}  // namespace
