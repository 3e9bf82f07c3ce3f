#include "content/BannerSlots.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameHarness.h"
#include "common/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/adnet/LocalBannerAd.h"
#include "platform/adnet/LocalNetworkA.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/carRigidBody.h"

namespace cb {
namespace {

// Window shapes a desktop player has: 16:9, 4:3, 5:4, 16:10 and a wide 21:9; and a phone's
// landscape screen at 2.16:1, 2:1 and 19.5:9.
const glm::ivec2 kWindows[] = {{1280, 720}, {1024, 768}, {1280, 1024}, {1440, 900},
                               {2560, 1080}, {844, 390}, {1600, 800}, {2340, 1080}};

// The real game through the splash (which starts the ad service), so every placement shows
// the banners it shows in play.
struct Screens : ::testing::Test {
    std::unique_ptr<Game> game;
    World* world = nullptr;

    void SetUp() override {
        game = test::quietGame();
        world = &game->world();
        world->prefs().setInt(keys::FirstTime, 1);  // past the first start's avatar panel
        world->prefs().setInt(keys::SteeringModeToPlay, 1);
        world->loadSceneNow(0);
        run(0.1);
    }
    void run(double seconds) { test::runFor(*world, seconds); }
    GameObject& object(const std::string& path) { return test::objectAt(*world, path); }
    void click(const std::string& path) {
        test::clickAt(*world, path);
        run(0.1);
    }
    // A full-screen ad that a panel asked for is played through: what is under it counts.
    void finishAds() {
        auto& screen = world->module<AdNetworks>()->screen();
        for (int i = 0; i < 4 && screen.showing(); ++i) {
            screen.finish();
            screen.close();
            run(0.2);
        }
    }
    void level() {
        world->loadSceneNow(2);
        run(0.5);
    }
    void driving() {
        level();
        click("StartObjectivePanel/Card/OkButton");
        run(0.5);
    }
    void menu() {
        world->loadSceneNow(1);
        run(0.5);
    }

    std::vector<Rect> visibleBanners() {
        std::vector<Rect> out;
        const Rect canvas = object("AdOverlayCanvas").getComponent<Canvas>()->rect();
        for (const auto& b : world->module<AdNetworks>()->localA().banners())
            if (b->visible()) out.push_back(ui::bannerRect({b->position(), b->size()}, canvas));
        return out;
    }

    // What the player needs to see or press under a root: controls, texts with words in
    // them, the minimap and the timer.
    struct Element {
        std::string path;
        Rect rect;
        bool text;
        const Selectable* control;  // the control it belongs to, if any
        const GameObject* object;
    };
    static std::string pathOf(GameObject& o) {
        std::string p = o.name();
        for (GameObject* q = o.parent(); q; q = q->parent()) p = q->name() + "/" + p;
        return p;
    }
    static void collect(GameObject& o, std::vector<Element>& out) {
        if (!o.activeInHierarchy()) return;
        const auto* rt = o.getComponent<RectTransform>();
        const auto* text = o.getComponent<Text>();
        const bool needed = o.getComponent<Selectable>() || (text && !text->text.empty()) ||
                            o.name() == "CompleteMiniMap" || o.name() == "TimerPanel" || o.name() == "Logo";
        const Selectable* control = nullptr;
        for (GameObject* p = &o; p && !control; p = p->parent()) control = p->getComponent<Selectable>();
        if (rt && needed) out.push_back({pathOf(o), rt->canvasRect(), text != nullptr, control, &o});
        for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(static_cast<long long>(i)), out);
    }

    // Where a text's words lie in its box, about: a title's box across a card passes under the
    // card's corner button while its words stay clear of it.
    static Rect inked(const Element& e) {
        const auto* t = e.text ? e.object->getComponent<Text>() : nullptr;
        if (!t) return e.rect;
        const float w = std::min(e.rect.w, 0.62f * t->fontSize * static_cast<float>(t->text.size()));
        const float h = std::min(e.rect.h, t->fontSize);
        float x = e.rect.x + (e.rect.w - w) * 0.5f;
        if (t->align == Text::Align::Left) x = e.rect.x;
        if (t->align == Text::Align::Right) x = e.rect.x + e.rect.w - w;
        return {x, e.rect.y + (e.rect.h - h) * 0.5f, w, h};
    }

    // Every banner on screen against every element under the roots, at every window shape.
    void expectClear(const std::string& where, const std::vector<std::string>& roots, std::size_t minBanners) {
        for (glm::ivec2 win : kWindows) {
            world->module<UiSystem>()->setViewport(win.x, win.y);
            run(0.05);
            const auto banners = visibleBanners();
            EXPECT_GE(banners.size(), minBanners) << where << ": the banners of this screen are not up";
            std::vector<Element> elements;
            for (const auto& r : roots) collect(object(r), elements);
            EXPECT_FALSE(elements.empty()) << where;
            // Two texts of one screen never share room (a button's own label and tag aside).
            for (std::size_t i = 0; i < elements.size(); ++i)
                for (std::size_t j = i + 1; j < elements.size(); ++j) {
                    const Element &a = elements[i], &c = elements[j];
                    if (!a.text || !c.text || a.control != c.control) continue;
                    if (a.control && a.control == c.control) continue;
                    EXPECT_FALSE(ui::intersects(a.rect, c.rect))
                        << where << " at " << win.x << "x" << win.y << ": " << a.path << " and " << c.path << " overlap";
                }
            // Nor do two controls share room: each press lands on the one the player aims at.
            for (std::size_t i = 0; i < elements.size(); ++i)
                for (std::size_t j = i + 1; j < elements.size(); ++j) {
                    const Element &a = elements[i], &c = elements[j];
                    if (a.text || c.text || !a.control || !c.control || a.control == c.control) continue;
                    if (&a.control->gameObject() != a.object || &c.control->gameObject() != c.object) continue;
                    if (c.path.starts_with(a.path + "/")) continue;  // a cover laid on its own control
                    EXPECT_FALSE(ui::intersects(a.rect, c.rect))
                        << where << " at " << win.x << "x" << win.y << ": " << a.path << " and " << c.path << " overlap";
                }
            // A text or picture of its own is not laid under a control, nor a control over it.
            for (const Element& a : elements)
                for (const Element& c : elements) {
                    if (a.control || !c.control || &c.control->gameObject() != c.object) continue;
                    EXPECT_FALSE(ui::intersects(inked(a), c.rect))
                        << where << " at " << win.x << "x" << win.y << ": " << a.path << " lies under " << c.path;
                }
            // And all of it on the screen: a panel taller than a wide window's canvas loses its buttons.
            const Rect screen = object("AdOverlayCanvas").getComponent<Canvas>()->rect();
            for (const Element& e : elements)
                EXPECT_TRUE(e.rect.x >= -0.5f && e.rect.y >= -0.5f && e.rect.x + e.rect.w <= screen.w + 0.5f &&
                            e.rect.y + e.rect.h <= screen.h + 0.5f)
                    << where << " at " << win.x << "x" << win.y << ": " << e.path << " is off the screen ("
                    << e.rect.x << "," << e.rect.y << " " << e.rect.w << "x" << e.rect.h << ")";
            for (const Element& e : elements)
                for (const Rect& b : banners)
                    EXPECT_FALSE(ui::intersects(e.rect, b))
                        << where << " at " << win.x << "x" << win.y << ": a banner at " << b.x << "," << b.y << " "
                        << b.w << "x" << b.h << " covers " << e.path << " (" << e.rect.x << "," << e.rect.y << " "
                        << e.rect.w << "x" << e.rect.h << ")";
        }
        world->module<UiSystem>()->setViewport(1280, 720);
        run(0.05);
    }
};

TEST_F(Screens, NoBannerCoversWhatThePlayerNeedsAndEveryControlHasItsOwnRoomOnScreen) {
    struct Row {
        const char* where;
        std::function<void(Screens&)> reach;
        std::vector<std::string> roots;
        std::size_t banners;
    };
    const Row rows[] = {
        {"the driving screen", [](Screens& s) { s.driving(); }, {"GameplayCanvas/HUD", "GameplayCanvas/VehicleControls"}, 2},
        {"the start objective", [](Screens& s) { s.level(); }, {"StartObjectivePanel"}, 2},
        {"the Load prompt",
         [](Screens& s) {
             s.driving();
             GameManager::instance->OnFirstTriggerLoadPanel();
             s.run(0.1);
         },
         {"LoadUnloadPanel", "GameplayCanvas/HUD"}, 2},
        {"the pause panel",
         [](Screens& s) {
             s.driving();
             s.click("PauseButton");
             s.finishAds();
         },
         {"PausePanel"}, 2},
        {"the refuel card with the low-fuel warning",
         [](Screens& s) {
             s.driving();
             carRigidBody::Instance->currentamount = 4;
             s.run(0.2);
         },
         {"RefuelPanel", "LowFuelPanel"}, 2},
        {"the level failed panel",
         [](Screens& s) {
             s.driving();
             GameManager::instance->GameOver();
             s.run(3);
             s.finishAds();
         },
         {"LevelFailedPanel"}, 2},
        {"the keep-driving offer",
         [](Screens& s) {
             s.driving();
             GameManager::instance->GameOver();
             s.run(3);
             s.finishAds();
             s.click("LevelFailedPanel/Card/ContinueButton");
             s.run(1.2);
             s.finishAds();
         },
         {"LevelFailed60SecondPanel"}, 1},
        {"the level complete panel",
         [](Screens& s) {
             s.driving();
             GameManager::instance->LevelComplete();
             s.run(6);
             s.finishAds();
         },
         {"LevelCompletePanel"}, 1},
        {"the main menu", [](Screens& s) { s.menu(); }, {"MainMenu/Player", "MainMenu/Links", "MainMenu/Logo", "MainMenu/Title", "MainMenu/PlayButton"}, 1},
        {"the settings",
         [](Screens& s) {
             s.menu();
             s.click("SettingsButton");
             s.finishAds();
         },
         {"SettingsPanel"}, 2},
        {"the settings' controls page",
         [](Screens& s) {
             s.menu();
             s.click("SettingsButton");
             s.finishAds();
             s.click("SettingsPanel/Card/Tabs/ControlsTab");
         },
         {"SettingsPanel"}, 2},
        {"the mode selection",
         [](Screens& s) {
             s.menu();
             s.click("MainMenu/PlayButton");
         },
         {"ModeSelection"}, 3},
        {"the level selection",
         [](Screens& s) {
             s.menu();
             s.click("MainMenu/PlayButton");
             s.click("ModeSelection/DayMode");
         },
         {"LevelSelection"}, 3},
        {"the garage",
         [](Screens& s) {
             s.menu();
             s.click("MainMenu/PlayButton");
             s.click("ModeSelection/DayMode");
             s.click("LevelSelection/DayLevels/Level1");
             s.run(3);
             s.finishAds();
         },
         {"Garage"}, 1},
        {"the about panel",
         [](Screens& s) {
             s.menu();
             s.click("AboutUsButton");
         },
         {"AboutUsPanel"}, 1},
        {"the free coins panel",
         [](Screens& s) {
             s.menu();
             s.click("MainMenu/Coins/MoreCoinsButton");
         },
         {"MainMenu/FreeCoinsPanel"}, 2},
        {"the exit panel",
         [](Screens& s) {
             s.menu();
             s.click("ExitButton");
             s.finishAds();
         },
         {"ExitPanel"}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        SetUp();
        r.reach(*this);
        expectClear(r.where, r.roots, r.banners);
    }
}

// Drawing order in a canvas: pre-order, later on top.
int drawIndex(GameObject& root, const GameObject& target) {
    int i = 0, found = -1;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (&o == &target) found = i;
        ++i;
        for (std::size_t c = 0; c < o.childCount(); ++c) walk(o.child(static_cast<long long>(c)));
    };
    walk(root);
    return found;
}

// Panels that can be up at once: the low-fuel strip and the refused-refill warning beside the
// refuel card, and a level that fails while the refuel card is up shows its failure over it.
TEST_F(Screens, PanelsUpAtOnceLeaveEachOtherReadable) {
    driving();
    world->prefs().setInt(keys::TotalCash, 0);
    carRigidBody::Instance->currentamount = 4;  // the dry-tank stop, past the low-fuel warning
    run(0.2);
    click("RefuelPanel/Card/RefillButton");  // refused: no coins
    ASSERT_TRUE(object("LowFuelPanel").activeInHierarchy());
    ASSERT_TRUE(object("WarningPanel").activeInHierarchy());
    ASSERT_TRUE(object("RefuelPanel").activeInHierarchy());
    const auto rect = [&](const char* path) { return object(path).getComponent<RectTransform>()->canvasRect(); };
    for (glm::ivec2 win : kWindows) {
        world->module<UiSystem>()->setViewport(win.x, win.y);
        run(0.05);
        SCOPED_TRACE(std::to_string(win.x) + "x" + std::to_string(win.y));
        EXPECT_FALSE(ui::intersects(rect("LowFuelPanel"), rect("RefuelPanel/Card")));
        EXPECT_FALSE(ui::intersects(rect("LowFuelPanel"), rect("TimerPanel")));
        // The warning lies on the card, over none of its words or buttons.
        std::vector<Element> card;
        collect(object("RefuelPanel/Card"), card);
        for (const Element& e : card) {
            if (e.path.find("WarningPanel") != std::string::npos) continue;
            EXPECT_FALSE(ui::intersects(rect("WarningPanel"), e.rect)) << e.path;
        }
    }
    world->module<UiSystem>()->setViewport(1280, 720);

    // The burn switched on again at the stop runs the tank dry and fails the level.
    carRigidBody::checkk = true;
    run(15);
    finishAds();
    ASSERT_TRUE(object("LevelFailedPanel").activeInHierarchy());
    ASSERT_TRUE(object("RefuelPanel").activeInHierarchy());
    GameObject& canvas = object("GameplayCanvas");
    EXPECT_GT(drawIndex(canvas, object("LevelFailedPanel")), drawIndex(canvas, object("RefuelPanel/Card")));
    // And it hides the card beneath it whole, so no half of its text shows beside it.
    for (glm::ivec2 win : kWindows) {
        world->module<UiSystem>()->setViewport(win.x, win.y);
        run(0.05);
        const Rect f = rect("LevelFailedPanel/Card"), r = rect("RefuelPanel/Card");
        EXPECT_TRUE(r.x >= f.x && r.y >= f.y && r.x + r.w <= f.x + f.w && r.y + r.h <= f.y + f.h)
            << win.x << "x" << win.y;
    }
}

}  // namespace
}  // namespace cb
