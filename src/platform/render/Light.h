/*
 * Holds the settings of a light source as plain component data, starting as a white directional
 * light.
 */
#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace cb {

class Light : public Component {
    CB_CLASS(Light, Component)
public:
    enum class Type { Directional, Spot, Point };
    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 30;
    float spotAngle = 50;  // degrees, full cone
};

}  // namespace cb
