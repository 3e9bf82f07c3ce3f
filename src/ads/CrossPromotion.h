#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"

namespace cb {

/// The strip of seven buttons promoting other apps: each time it becomes active it deals
/// the pictures and links to the buttons in one of six fixed orders, drawn at random.
class CrossPromotion : public Component {
    CB_CLASS(CrossPromotion, Component)
public:
    CrossPromotion();

    List<Ref<Button>> Buttons;
    /// Picture (sprite name) of each promoted app.
    List<std::string> ButtonImages;
    List<std::string> links;
    List<std::string> Finallinks;
    /// Row r, column i: the app shown on button i in order r.
    std::array<std::array<int, 7>, 6> a{};

    void onEnable() override;
    void CreateRandomAds();
    void OpenUrl(int a);
};

}  // namespace cb
