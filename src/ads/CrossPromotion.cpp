/*
 * Deals seven promoted apps to seven buttons: activation draws one row of a fixed table, and that
 * row picks the picture and link for each button. OpenUrl later reads the links dealt last, so a
 * press opens the app whose picture is on show.
 */
#include "ads/CrossPromotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace cb {

CB_REFLECT(CrossPromotion) {
    cls.field("Buttons", &CrossPromotion::Buttons);
    cls.field("ButtonImages", &CrossPromotion::ButtonImages);
    cls.field("links", &CrossPromotion::links);
    cls.field("Finallinks", &CrossPromotion::Finallinks);
    cls.method("CreateRandomAds", &CrossPromotion::CreateRandomAds);
    cls.method("OpenUrl", &CrossPromotion::OpenUrl);
}

CrossPromotion::CrossPromotion() {
    // Each row holds 0 to 6 once, so no app appears twice in a deal.
    a = {{{0, 1, 2, 3, 4, 5, 6},
          {6, 5, 3, 4, 2, 1, 0},
          {2, 6, 4, 1, 5, 3, 0},
          {4, 2, 1, 3, 5, 0, 6},
          {3, 0, 2, 5, 1, 4, 6},
          {1, 5, 0, 2, 3, 4, 6}}};
    Finallinks.resize(7);
}

void CrossPromotion::onEnable() {
    CreateRandomAds();
}

void CrossPromotion::CreateRandomAds() {
    // In row 1, button 0 gets app 6 and button 2 gets app 3.
    const int r = random().range(0, 6);
    for (int i = 0; i < 7; ++i) {
        const int v = a[r][i];
        log("az" + std::to_string(v));
        // The picture is the button's own image.
        if (Image* img = Buttons[i]->gameObject().getComponent<Image>())
            img->sprite = ButtonImages[v];
        Finallinks[i] = links[v];
    }
}

void CrossPromotion::OpenUrl(int a) {
    world().app().openUrl(Finallinks[a]);
}

}  // namespace cb
