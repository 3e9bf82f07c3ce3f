#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace cb {

/// A pedestrian area's generator: keeps its population walking the area's pavements, and
/// can generate the whole population at once.
class PopulationGenerator : public Component {
    CB_CLASS(PopulationGenerator, Component)
public:
    int population = 20;
    /// How many pedestrians it has made so far.
    int generated() const { return generated_; }
    void generateAll();
    /// Makes one more pedestrian if the area is short of its population.
    void generateOne();

    /// The crowd package's side: makes one pedestrian; set when the area is built.
    std::function<void(PopulationGenerator&)> spawnOne;

private:
    int generated_ = 0;
};

}  // namespace cb
