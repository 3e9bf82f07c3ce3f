/*
 * Builds a small world with one camera and two modes, then asks the camera at chosen distances
 * which layers it still draws. A mode writes its distances to the camera it points at, while
 * another component adds limits for layers of its own. A frame is stepped after each switch of
 * mode, before the camera is asked.
 */
#include <gtest/gtest.h>

#include "content/gameplay/ModeCullDistances.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "vehicle/differentCameraFar.h"

using namespace cb;

namespace {

constexpr int kPanes = ModeCullDistances::kFacadeDetailLayer;
constexpr int kLit = ModeCullDistances::kLitWindowLayer;
constexpr int kProps = ModeCullDistances::kStreetPropLayer;

// The shown mode sets how far the driving camera draws facade details; the camera's own
// near-only layers (walkers, cars) are set after it and must leave them be.
TEST(ModeCullDistances, TheShownModeSetsTheDetailLayersAndTheCameraKeepsThem) {
    ClassRegistry::resetAllStatics();
    MemoryPreferenceStore store;
    World world{store};
    GameObject& camObj = world.createObject("Camera");
    Camera& cam = camObj.addComponent<Camera>();
    struct Mode {
        const char* name;
        float panes, lit, props;
    };
    // A distance of 0 means no limit: Day leaves lit windows uncapped, which the last check relies
    // on.
    const Mode table[] = {{"Day", 150, 0, 120}, {"Night", 200, 340, 260}};
    std::vector<GameObject*> modes;
    for (const Mode& m : table) {
        GameObject& o = world.createObject(m.name);
        auto& d = o.addComponent<ModeCullDistances>();
        d.camera = &camObj;
        d.facadeDetail = m.panes;
        d.litWindows = m.lit;
        d.streetProps = m.props;
        o.setActive(false);
        modes.push_back(&o);
    }
    modes[1]->setActive(true);
    camObj.addComponent<differentCameraFar>();
    world.frame(1 / 60.f);
    // Night's 200 lies between 190 and 210, its 340 between 330 and 350, so both limits are
    // bracketed.
    EXPECT_FALSE(cam.draws(kPanes, 210));
    EXPECT_TRUE(cam.draws(kPanes, 190));
    EXPECT_FALSE(cam.draws(kLit, 350));
    EXPECT_TRUE(cam.draws(kLit, 330));
    EXPECT_TRUE(cam.draws(kProps, 250));
    EXPECT_FALSE(cam.draws(8, 250)) << "the camera's own layers still apply";
    EXPECT_TRUE(cam.draws(0, 900));

    // Night capped lit windows at 340, so drawing them at 900 under Day needs that cap lifted, not
    // left behind.
    modes[1]->setActive(false);
    modes[0]->setActive(true);
    world.frame(1 / 60.f);
    EXPECT_FALSE(cam.draws(kPanes, 160));
    EXPECT_FALSE(cam.draws(kProps, 130));
    EXPECT_TRUE(cam.draws(kLit, 900)) << "no limit where the mode sets none";
}

}  // namespace
