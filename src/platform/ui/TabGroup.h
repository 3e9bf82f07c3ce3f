#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"

namespace cb {

/// Pages behind a row of tabs: one page shown at a time, its tab marked. A panel that opens
/// again shows the page it was left on.
class TabGroup : public Component {
    CB_CLASS(TabGroup, Component)
public:
    List<Ref<Button>> tabs;
    List<Ref<GameObject>> pages;
    Color selectedColor = Color::bytes(52, 152, 219);
    Color normalColor = Color::bytes(210, 214, 222);
    int current = 0;

    /// Shows page `index` (out of range: nothing changes).
    void show(int index);
    void onEnable() override;
};

}  // namespace cb
