#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace cb {

/// Puffs of particles (exhaust smoke); the renderer simulates and draws them.
class ParticleEmitter : public Component {
    CB_CLASS(ParticleEmitter, Component)
public:
    float startSize = 3;
    float rate = 12;  // particles a second
    float lifetime = 1.2f;
    Color color{0.35f, 0.35f, 0.38f, 0.55f};
};

}  // namespace cb
