/*
 * Counts walkers up to `population` and leaves making each one to the spawnOne callback.
 */
#include "platform/crowd/PopulationGenerator.h"

namespace cb {

CB_REFLECT(PopulationGenerator) {
    cls.field("population", &PopulationGenerator::population);
    cls.property("generated", &PopulationGenerator::generated);
    cls.method("generateAll", &PopulationGenerator::generateAll);
    cls.method("generateOne", &PopulationGenerator::generateOne);
}

void PopulationGenerator::generateAll() {
    while (generated_ < population) generateOne();
}

void PopulationGenerator::generateOne() {
    if (generated_ >= population) return;
    // Counted before the callback, so a nested call from there cannot exceed the population.
    ++generated_;
    if (spawnOne) spawnOne(*this);
}

}  // namespace cb
