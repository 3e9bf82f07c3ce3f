#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"

namespace cb {

class ParticleEmitter;

/// Puffs of the scene's particle emitters: born at the emitter at its rate, drifting up,
/// growing and fading over their lifetime. Uses its own random numbers so that what is drawn
/// never changes the game's.
class ParticleSimulator {
public:
    /// Advances every emitter seen this frame by `dt` game seconds; emitters not reported
    /// stop emitting and their puffs fade out.
    void beginFrame();
    void emitter(const ParticleEmitter& e, const glm::vec3& position, const glm::vec3& up);
    void endFrame(float dt);

    /// The live puffs, for the frame.
    void append(std::vector<Particle>& out) const;
    std::size_t puffCount() const;
    void clear() { emitters_.clear(); }

private:
    struct Puff {
        glm::vec3 position;
        glm::vec3 velocity;
        float age = 0;
        float life = 1;
        float size = 1;
    };
    struct State {
        glm::vec3 position{0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        float rate = 0, lifetime = 1, startSize = 1;
        glm::vec4 colour{1.0f};
        float carry = 0;  // fraction of a puff owed from the last step
        bool seen = false;
        std::vector<Puff> puffs;
    };
    std::map<std::uint64_t, State> emitters_;
    std::mt19937 rng_{20240611u};
};

}  // namespace cb
