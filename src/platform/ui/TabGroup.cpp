/*
 * Shows one page and colours the tabs to match, pairing them by index. The index is stored in
 * current, and onEnable() shows that page again.
 */
#include "platform/ui/TabGroup.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

CB_REFLECT(TabGroup) {
    cls.field("tabs", &TabGroup::tabs);
    cls.field("pages", &TabGroup::pages);
    cls.field("current", &TabGroup::current);
    cls.method("show", &TabGroup::show);
}

void TabGroup::show(int index) {
    if (index < 0 || index >= pages.length()) return;
    current = index;
    // Pages and tabs are walked separately, so the lists may differ in length; empty entries are
    // skipped, and only the pages bound the index.
    for (int i = 0; i < pages.length(); ++i)
        if (pages[i]) pages[i]->setActive(i == index);
    for (int i = 0; i < tabs.length(); ++i) {
        Button* t = tabs[i].get();
        if (!t) continue;
        const bool on = i == index;
        if (auto* img = t->gameObject().getComponent<Image>()) img->color = on ? selectedColor : normalColor;
        if (auto* label = t->gameObject().getComponentInChildren<Text>(true))
            label->color = on ? Color::white() : Color::bytes(30, 36, 48);
    }
}

void TabGroup::onEnable() { show(current); }

}  // namespace cb
