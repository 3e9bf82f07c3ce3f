/*
 * Keeps puffs per emitter between frames and turns them into drawable particles. A frame starts
 * with beginFrame, reports its emitters, then calls endFrame for one or more time steps before
 * append reads the result. The seen mark set by a report lets an emitter give birth; without it
 * the old puffs only age.
 */
#include "platform/render/ParticleSimulator.h"

#include <algorithm>

#include "platform/render/ParticleEmitter.h"

namespace cb {

namespace {
constexpr std::size_t kMaxPuffsPerEmitter = 400;
constexpr float kGrowth = 1.8f;  // a puff ends this many times its start size
}  // namespace

void ParticleSimulator::beginFrame() {
    for (auto& [key, s] : emitters_) s.seen = false;
}

void ParticleSimulator::emitter(const ParticleEmitter& e, const glm::vec3& position,
                                const glm::vec3& up) {
    // Index and generation together make the key, so a reused index with a new generation starts
    // without old puffs.
    std::uint64_t key = (std::uint64_t(e.handleIndex()) << 32) | e.handleGeneration();
    State& s = emitters_[key];
    s.position = position;
    s.up = up;
    s.rate = std::max(e.rate, 0.0f);
    // The floor keeps each puff's life above zero, which append divides by.
    s.lifetime = std::max(e.lifetime, 0.05f);
    s.startSize = std::max(e.startSize, 0.0f);
    s.colour = {e.color.r, e.color.g, e.color.b, e.color.a};
    s.seen = true;
}

void ParticleSimulator::endFrame(float dt) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (auto it = emitters_.begin(); it != emitters_.end();) {
        State& s = it->second;
        for (Puff& p : s.puffs) {
            p.age += dt;
            p.position += p.velocity * dt;
            // Without the clamp, a step over two thirds of a second would reverse the velocity.
            p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);  // air slows the puff
            p.velocity.y += 0.6f * dt;                        // warm smoke rises
        }
        s.puffs.erase(std::remove_if(s.puffs.begin(), s.puffs.end(),
                                     [](const Puff& p) { return p.age >= p.life; }),
                      s.puffs.end());
        if (s.seen && dt > 0.0f) {
            // At rate 12 and steps of 1/30 s, 0.4 is added each time: the third step reaches 1.2,
            // births one puff and keeps 0.2.
            s.carry += s.rate * dt;
            while (s.carry >= 1.0f) {
                s.carry -= 1.0f;
                // The debt is already paid, so births over the cap are dropped rather than saved
                // up.
                if (s.puffs.size() >= kMaxPuffsPerEmitter) continue;
                Puff p;
                // Spread the births over the step so a fast emitter leaves a trail, not a blob.
                float back = s.carry / std::max(s.rate, 1e-3f);
                glm::vec3 jitter{u(rng_), u(rng_), u(rng_)};
                p.velocity = s.up * 0.8f + jitter * 0.35f;
                p.age = std::min(back, dt);
                p.position = s.position + p.velocity * p.age;
                p.life = s.lifetime * (0.85f + 0.15f * u(rng_));
                p.size = s.startSize;
                s.puffs.push_back(p);
            }
        }
        if (!s.seen && s.puffs.empty())
            it = emitters_.erase(it);
        else
            ++it;
    }
}

void ParticleSimulator::append(std::vector<Particle>& out) const {
    for (const auto& [key, s] : emitters_) {
        for (const Puff& p : s.puffs) {
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            Particle q;
            q.position = p.position;
            q.size = p.size * (1.0f + (kGrowth - 1.0f) * t);
            // Colour is read from the emitter's state, so a change recolours live puffs, while
            // size was fixed at birth.
            q.colour = s.colour;
            // Fade in quickly, then out over the rest of the life.
            float fade = std::min(t * 8.0f, 1.0f) * (1.0f - t);
            // Opacity peaks at 0.875 of the emitter's alpha, when t is 1/8.
            q.colour.a *= fade;
            out.push_back(q);
        }
    }
}

std::size_t ParticleSimulator::puffCount() const {
    std::size_t n = 0;
    for (const auto& [key, s] : emitters_) n += s.puffs.size();
    return n;
}

}  // namespace cb
