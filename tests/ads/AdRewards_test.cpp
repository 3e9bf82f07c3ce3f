/*
 * Plays rewarded videos through both ad networks in a running level and checks what each stored
 * code pays: coins, a continued level or a full tank. A case stores its code, shows and finishes
 * the video, and steps the world until the callbacks have landed; then it compares the store, the
 * level, the tank and the log. Two further tests cover a level that is gone before the reward
 * arrives, and coin totals close to the integer limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "ads/AdsScript.h"
#include "content/GameRewards.h"
#include "level/GameplayFixture.h"
#include "menus/SocialReward.h"
#include "platform/adnet/AdNetworks.h"

using namespace cb;

namespace {

// Rewarded videos watched in a running level, paid into the real controller and fuel tank.
struct RewardCase {
    int code;
    char network;
    int cashGained;
    const char* payLine;  // the service's own line after paying, or ""
    bool xButtonAfter;    // the offered multiplier button still interactable
};
// GoogleTest finds this overload by its name and uses it to print a failing case readably instead
// of as raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.network << " code " << c.code;
}

class RewardCodes : public test::GameplayFixture, public ::testing::WithParamInterface<RewardCase> {
protected:
    // The base set-up comes first because the networks are added to its world.
    void SetUp() override {
        GameplayFixture::SetUp();
        AdSettings s;
        s.loadSeconds = 0.1;
        s.videoSeconds = 1;
        s.rewardAfterCloseSeconds = 0.05;
        nets = &world->addModule(std::make_unique<AdNetworks>(s));
    }

    AdsScript& makeService(char network) {
        // B's readiness alone picks the network: the video is expected from B when it is ready,
        // and from A when it is not.
        nets->control("B", "rewardedVideo", network == 'B' ? "ready" : "notready");
        GameObject& o = world->createObject("AdsManager");
        // The object stays inactive while the component is configured, so the service wakes with
        // its flag and its rewards already in place.
        o.setActive(false);
        auto& ads = o.addComponent<AdsScript>();
        ads.Req_RewardedVideo = true;
        ads.rewards = std::make_shared<GameRewards>();
        o.setActive(true);
        step(12);
        return ads;
    }

    // The level as the completion and failure screens leave it, before a reward.
    void atLevelEnd() {
        // The two amounts differ so that the expected sums show both being multiplied: code 4
        // gains 200 + 100, code 5 gains 300 + 150 and code 6 gains 400 + 200.
        gm->levelReward = 100;
        gm->LevelFixedReward = 50;
        gm->CurrentXRewardButton = gm->RewardMuliplier[0];
        gm->CurrentXRewardButton->setActive(true);
        gm->isLevelFailed = true;
        gm->levelFailed60SecondPanel->setActive(true);
        // A partly empty tank, so that a refill to 100 can be told from no change.
        tank->currentamount = 30;
        store.setInt(keys::TotalCash, 1000);
    }

    std::string showing() {
        auto s = nets->screen().showing();
        return s ? s->network + " " + s->kind : "none";
    }

    // Network A pays only after its screen is closed, so it needs close() as well as finish(). A
    // failed ASSERT returns from this helper alone; the calling test goes on.
    void watch(AdsScript& ads, char network) {
        ads.ShowRewarded();
        step();
        ASSERT_EQ(showing(), network == 'A' ? "A rewarded" : "B rewardedVideo");
        nets->screen().finish();
        if (network == 'A') nets->screen().close();
        step(12);
    }

    AdNetworks* nets = nullptr;
};

TEST_P(RewardCodes, PaidByTheStoredCode) {
    const RewardCase c = GetParam();
    startLevel();
    AdsScript& ads = makeService(c.network);
    atLevelEnd();
    store.setInt(keys::RewardedIndex, c.code);
    // Marked after the set-up, so the searches below see only what the video and its reward log.
    world->log().mark();
    watch(ads, c.network);

    EXPECT_EQ(store.getInt(keys::TotalCash), 1000 + c.cashGained);
    EXPECT_EQ(gm->CurrentXRewardButton->getComponent<Button>()->interactable, c.xButtonAfter);
    EXPECT_EQ(gm->isLevelFailed, c.code != 2) << "only the extra life continues the level";
    EXPECT_EQ(gm->levelFailed60SecondPanel->activeSelf(), c.code != 2);
    EXPECT_EQ(tank->currentamount, c.code == 3 ? 100 : 30) << "only code 3 refills";

    const auto lines = world->log().sinceMark();
    // Gives the index of the first matching line, or n if there is none. Comparing with n
    // therefore tests presence, and comparing two indexes tests order.
    auto at = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    const auto n = static_cast<long>(lines.size());
    if (*c.payLine) {
        EXPECT_LT(at(c.payLine), n) << c.payLine;
    }
    for (const char* other : {"Life Given After Level Failed", "fuel is refilled"}) {
        if (std::string(other) != c.payLine) {
            EXPECT_EQ(at(other), n) << other;
        }
    }
    if (c.network == 'A') {
        // The reward comes after the close; then the closing line and a fresh request.
        const auto closed = at("HandleRewardedAdClosed event received");
        const auto rewarded = at("HandleRewardedAdRewarded event received for 1 coins");
        const auto done = at("User rewarded with:");
        EXPECT_LT(closed, rewarded);
        EXPECT_LT(rewarded, done);
        EXPECT_LT(done, n);
        if (*c.payLine) {
            EXPECT_LT(rewarded, at(c.payLine));
            EXPECT_LT(at(c.payLine), done);
        }
    } else {
        // Network B's reward takes another path, so neither of these lines of network A may
        // appear.
        EXPECT_EQ(at("User rewarded with:"), n);
        EXPECT_EQ(at("HandleRewardedAdRewarded event received for 1 coins"), n);
    }
}

std::vector<RewardCase> rewardCases() {
    std::vector<RewardCase> out;
    for (char net : {'A', 'B'}) {
        // The pay line is the new total, 1000 in the store plus the 100 gained, not the gain
        // itself.
        out.push_back({0, net, 100, "1100", true});
        out.push_back({1, net, 100, "", net == 'A'});  // only network B disables the button
        out.push_back({2, net, 0, "Life Given After Level Failed", true});
        out.push_back({3, net, 0, "fuel is refilled", true});
        out.push_back({4, net, 200 + 100, "", false});
        out.push_back({5, net, 300 + 150, "", false});
        out.push_back({6, net, 400 + 200, "", false});
        out.push_back({7, net, 0, "", true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(CodesThroughBothNetworks, RewardCodes, ::testing::ValuesIn(rewardCases()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores; code 3 on
                             // network A becomes "A_code3".
                             return std::string(1, info.param.network) + "_code" +
                                    std::to_string(info.param.code);
                         });

// The service survives into the next scene; a reward arriving there finds no tank.
TEST_F(RewardCodes, FuelRewardAfterTheLevelIsGonePaysNothing) {
    startLevel();
    AdsScript& ads = makeService('B');
    store.setInt(keys::RewardedIndex, 3);
    ads.ShowRewarded();
    step();
    ASSERT_EQ(showing(), "B rewardedVideo");
    // The scene changes while the video is still on screen, so the tank is already gone when the
    // video finishes.
    world->loadSceneNow(1);
    ASSERT_FALSE(carRigidBody::Instance.alive());
    nets->screen().finish();
    step(12);
    EXPECT_FALSE(logged("fuel is refilled"));
    EXPECT_EQ(AdsScript::Instance.get(), &ads);
}

// Every way coins are paid stops at the top of the stored range instead of wrapping round.
TEST_F(RewardCodes, CoinsNearTheTopOfTheRangeStopThere) {
    constexpr int kTop = std::numeric_limits<std::int32_t>::max();
    auto video = [this](int code) {
        // code is captured by value because the returned function runs after video() has returned.
        return [this, code](AdsScript& ads) {
            store.setInt(keys::RewardedIndex, code);
            watch(ads, 'A');
        };
    };
    const struct {
        const char* payer;
        std::function<void(AdsScript&)> pay;
    } payers[] = {
        {"level completion", [this](AdsScript&) {
             TimeManager::totalTime = 200;
             gm->LevelComplete();
         }},
        {"video code 0", video(0)},
        {"double coins", video(1)},
        {"multiplier x4", video(6)},
        {"social reward", [this](AdsScript&) { SocialReward::grant(store, keys::CoinsGivenOnTwitterClick); }},
    };
    for (const auto& p : payers) {
        SCOPED_TRACE(p.payer);
        // Each payer gets a new set-up of its own, so the coins paid by one cannot help the next
        // to reach the limit.
        SetUp();
        startLevel();
        AdsScript& ads = makeService('A');
        atLevelEnd();
        // Four times this is 8,000,000,000, beyond the 2,147,483,647 a 32-bit integer holds, so
        // the multiplication is tried as well as the addition.
        gm->levelReward = 2'000'000'000;
        // Only 10 coins of room are left; a sum that wrapped round would come out negative and
        // fail the comparison.
        store.setInt(keys::TotalCash, kTop - 10);
        p.pay(ads);
        EXPECT_EQ(store.getInt(keys::TotalCash), kTop);
        TearDown();
    }
}

}  // namespace
