/*
 * Checks that the camera button steps through the views, stores the choice and shows the view's
 * name briefly, and that a new level starts in the stored view. Each Level builds its own world
 * over a store owned by the test, so destroying one and making another stands for leaving a level
 * and starting the next.
 */
#include <gtest/gtest.h>

#include "common/PrefKeys.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/ui/Text.h"
#include "vehicle/CameraViews.h"

using namespace cb;

namespace {

// One run of a level: the driving camera with its views, over the store that outlives it.
struct Level {
    explicit Level(PreferenceStore& store) : world(store) {
        GameObject& camObj = world.createObject("VehicleCamera");
        cam = &camObj.addComponent<FollowCamera>();
        views = &camObj.addComponent<CameraViews>();
        name = &world.createObject("ViewName").addComponent<Text>();
        views->viewName = name;
        // One frame lets the components start, so the view is already chosen when the constructor
        // returns. The name label has to be assigned before it.
        world.frame(1 / 60.f);
    }
    World world;
    FollowCamera* cam = nullptr;
    CameraViews* views = nullptr;
    Text* name = nullptr;
};

TEST(CameraViews, TheChosenViewIsStoredAndTheNextLevelStartsInIt) {
    ClassRegistry::resetAllStatics();
    MemoryPreferenceStore store;
    {
        Level first(store);
        EXPECT_EQ(first.cam->view(), FollowCamera::View::Chase) << "a fresh store starts behind the bus";
        first.views->onCameraButtonClick();
        first.views->onCameraButtonClick();
        EXPECT_EQ(first.cam->view(), FollowCamera::View::Cockpit);
        EXPECT_EQ(store.getInt(keys::CameraModeToPlay), 2);
        EXPECT_TRUE(first.name->gameObject().activeSelf());
        EXPECT_EQ(first.name->text, "Driver's seat");
        // 120 frames are two seconds, by which time the label must be hidden again.
        for (int i = 0; i < 120; ++i) first.world.frame(1 / 60.f);
        EXPECT_FALSE(first.name->gameObject().activeSelf()) << "the name shows for a moment only";
    }
    Level second(store);
    EXPECT_EQ(second.cam->view(), FollowCamera::View::Cockpit);
    // The views are numbered from 0 to 3: two presses go from 2 to 3 and then wrap to 0.
    second.views->onCameraButtonClick();
    second.views->onCameraButtonClick();
    EXPECT_EQ(second.cam->view(), FollowCamera::View::Chase) << "round from the high view to the chase";
    EXPECT_EQ(store.getInt(keys::CameraModeToPlay), 0);
}

TEST(CameraViews, AStoredValueTheGameNeverWroteStartsTheChaseAndIsLeftAlone) {
    // -1 and 4 lie just outside the range 0 to 3, and 99 far outside it.
    for (int stored : {-1, 4, 99}) {
        ClassRegistry::resetAllStatics();
        MemoryPreferenceStore store;
        store.setInt(keys::CameraModeToPlay, stored);
        Level level(store);
        EXPECT_EQ(level.cam->view(), FollowCamera::View::Chase) << stored;
        EXPECT_EQ(store.getInt(keys::CameraModeToPlay), stored);
    }
}

}  // namespace
