/*
 * Deals the cross-promotion strip over and over by switching its object on, reads the drawn order
 * back from the log, and checks that pictures, final links and opened addresses all follow that
 * order. The pass ends once rows 0 and 1 have both turned up.
 */
#include <gtest/gtest.h>

#include "ads/CrossPromotion.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

using namespace cb;

namespace {

// Activates the strip until it has dealt rows 0 and 1, checking every deal against its row.
TEST(CrossPromotion, DealsPicturesAndLinksInTheDrawnOrder) {
    ClassRegistry::resetAllStatics();
    MemoryPreferenceStore prefs;
    World world(prefs, 3);
    GameObject& strip = world.createObject("CrossPromotion");
    // The strip stays off while its lists are filled, so the first deal happens in the loop below,
    // with all seven entries in place.
    strip.setActive(false);
    auto& cp = strip.addComponent<CrossPromotion>();
    std::vector<Image*> images;
    for (int i = 0; i < 7; ++i) {
        GameObject& b = world.createObject("App" + std::to_string(i), &strip);
        cp.Buttons.push_back(&b.addComponent<Button>());
        images.push_back(&b.addComponent<Image>());
        cp.ButtonImages.push_back("promo" + std::to_string(i));
        cp.links.push_back("https://apps.example.org/app" + std::to_string(i));
    }

    const std::vector<int> row0{0, 1, 2, 3, 4, 5, 6}, row1{6, 5, 3, 4, 2, 1, 0};
    bool seen0 = false, seen1 = false;
    for (int deal = 0; deal < 100 && !(seen0 && seen1); ++deal) {
        world.log().mark();
        strip.setActive(true);
        const auto lines = world.log().sinceMark();
        // One activation logs seven lines, one per button: "az6" on the first line means that
        // button 0 was dealt entry 6.
        ASSERT_EQ(lines.size(), 7u);
        std::vector<int> order;
        for (auto& l : lines) {
            ASSERT_EQ(l.substr(0, 2), "az");
            order.push_back(std::stoi(l.substr(2)));
        }
        if (order != row0 && order != row1) {
            // Switched off before the next round, because the deal is started by going from
            // inactive to active.
            strip.setActive(false);
            continue;
        }
        (order == row0 ? seen0 : seen1) = true;
        // With row 1 drawn, button 0 must show promo6 and open app6.
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(images[i]->sprite, "promo" + std::to_string(order[i]));
            EXPECT_EQ(cp.Finallinks[i], cp.links[order[i]]);
            cp.OpenUrl(i);
            EXPECT_EQ(world.app().openedUrls.back(), cp.links[order[i]]);
        }
        strip.setActive(false);
    }
    EXPECT_TRUE(seen0 && seen1) << "rows 0 and 1 both drawn within 100 deals";
}

}  // namespace
