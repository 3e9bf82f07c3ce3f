#include "platform/crowd/PopulationGenerator.h"

namespace cb {

CB_REFLECT(PopulationGenerator) {
    cls.field("population", &PopulationGenerator::population);
    cls.property("generated", &PopulationGenerator::generated);
    cls.method("generateAll", &PopulationGenerator::generateAll);
}

void PopulationGenerator::generateAll() {
    while (generateOne()) {
    }
}

bool PopulationGenerator::generateOne() {
    if (generated_ >= population) return false;
    ++generated_;
    if (spawnOne) spawnOne(*this);
    return true;
}

}  // namespace cb
