/*
 * Exposes the starting size by name through the class's reflection.
 */
#include "platform/render/ParticleEmitter.h"

namespace cb {
CB_REFLECT(ParticleEmitter) { cls.field("startSize", &ParticleEmitter::startSize); }
}  // namespace cb
