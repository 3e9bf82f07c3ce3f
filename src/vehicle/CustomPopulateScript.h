#pragma once
#include "platform/core/Component.h"
#include "platform/crowd/PopulationGenerator.h"

namespace cb {

/// Starts a pedestrian area: the space key fills it at once.
class CustomPopulateScript : public Component {
    CB_CLASS(CustomPopulateScript, Component)
public:
    Ref<PopulationGenerator> populationGen;
    void start() override;
    void update() override;
};

}  // namespace cb
