/*
 * A graphic for a string and its look; it starts with raycastTarget off, so presses pass through
 * the label.
 */
#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace cb {

class Text : public Graphic {
    CB_CLASS(Text, Graphic)
public:
    enum class Align { Left, Center, Right };
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 28;
    bool bold = false;
    Align align = Align::Center;
    bool shadow = false;
};

}  // namespace cb
