#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsScript.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"

namespace cb::testing {

// A world with quick local networks: loads take 0.1 s, videos 1 s.
class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        ClassRegistry::resetAllStatics();
        AdSettings s;
        s.loadSeconds = 0.1;
        s.videoSeconds = 1;
        s.rewardAfterCloseSeconds = 0.05;
        nets = &world.addModule(std::make_unique<AdNetworks>(s));
    }
    ~AdsFixture() override { ClassRegistry::resetAllStatics(); }

    /// The service on an object of its own, configured before it wakes.
    AdsScript& makeService(const std::function<void(AdsScript&)>& setup = {}) {
        GameObject& o = world.createObject("AdsManager");
        o.setActive(false);
        auto& ads = o.addComponent<AdsScript>();
        if (setup) setup(ads);
        o.setActive(true);
        return ads;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(1 / 60.f);
    }
    /// Enough frames for loads and their callbacks to land.
    void settle() { step(12); }

    bool logged(const std::string& line) {
        const auto& c = world.log().captured();
        return std::find(c.begin(), c.end(), line) != c.end();
    }
    std::vector<std::string> logSinceMark() { return world.log().sinceMark(); }

    std::string showing() {
        auto s = nets->screen().showing();
        return s ? s->network + " " + s->kind : "none";
    }

    MemoryPreferenceStore prefs;
    World world{prefs};
    AdNetworks* nets = nullptr;
};

}  // namespace cb::testing
