/*
 * Fits the built scene to the chosen level and bus, once, at start. GameManager supplies both;
 * from them it picks the button that ends the level, gives the waiting passenger the bus door to
 * walk to and prepares the traffic. Without a GameManager it does nothing.
 */
#include "content/gameplay/GameplaySceneSetup.h"

#include "common/PrefKeys.h"
#include "content/city/LevelGenerator.h"
#include "content/models/WalkToTarget.h"
#include "level/GameManager.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/traffic/TrafficSystem.h"

namespace cb {

CB_REFLECT(GameplaySceneSetup) {
    cls.field("nextButton", &GameplaySceneSetup::nextButton);
    cls.field("finishModeButton", &GameplaySceneSetup::finishModeButton);
}

void GameplaySceneSetup::start() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int level = gm->levelNumber();
    // Levels count from 0, so 39 is the last of the forty.
    const bool last = level == 39;
    if (nextButton) nextButton->setActive(!last);
    if (finishModeButton) finishModeButton->setActive(last);
    GameObject& bus = gm->bus();
    GameObject& rider = *gm->characterOnEachLevel[level];
    if (auto* walk = rider.getComponent<models::WalkToTarget>()) walk->target = bus.findChild("Door Volume");
    // The level's traffic: its density, kept clear of where the bus starts.
    const auto& defs = city::levels();
    // Without a traffic module, or with a level outside the list, the traffic keeps its settings.
    if (auto* traffic = world().module<TrafficSystem>(); traffic && level >= 0 && level < static_cast<int>(defs.size())) {
        const auto& def = defs[static_cast<std::size_t>(level)];
        traffic->setPlayer(&bus);
        traffic->setRouteStart({def.start.position.x, def.start.position.z});
        traffic->setDensity(def.trafficPerKm);
    }
}

}  // namespace cb
