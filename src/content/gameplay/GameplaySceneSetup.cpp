#include "content/gameplay/GameplaySceneSetup.h"

#include "content/city/LevelGenerator.h"
#include "content/models/WalkToTarget.h"
#include "level/GameManager.h"
#include "platform/core/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/core/PreferenceStore.h"
#include "shell/PrefKeys.h"

namespace cb {

CB_REFLECT(GameplaySceneSetup) {
    cls.field("nextButton", &GameplaySceneSetup::nextButton);
    cls.field("finishModeButton", &GameplaySceneSetup::finishModeButton);
}

void GameplaySceneSetup::start() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int level = gm->levelNumber();
    const bool last = level == 39;
    if (nextButton) nextButton->setActive(!last);
    if (finishModeButton) finishModeButton->setActive(last);
    GameObject& bus = gm->bus();
    GameObject& rider = *gm->characterOnEachLevel[level];
    if (auto* walk = rider.getComponent<models::WalkToTarget>()) walk->target = bus.findChild("Door Volume");
    // The level's traffic: its density, kept clear of where the bus starts.
    const auto& defs = city::levels();
    if (auto* traffic = world().module<TrafficSystem>(); traffic && level >= 0 && level < static_cast<int>(defs.size())) {
        const auto& def = defs[static_cast<std::size_t>(level)];
        traffic->setPlayer(&bus);
        traffic->setRouteStart({def.start.position.x, def.start.position.z});
        traffic->setDensity(def.trafficPerKm);
    }
}

void GameplaySceneSetup::update() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int level = gm->levelNumber();
    const auto& defs = city::levels();
    if (level < 0 || level >= static_cast<int>(defs.size())) return;
    GameObject& marks = *gm->arrowPrintsOnEachLevel[level];
    int leg = -1;
    for (int i = 0; i < 3 && i < static_cast<int>(marks.childCount()); ++i)
        if (marks.child(i).activeSelf()) leg = i;
    if (leg == shownLeg_) return;
    shownLeg_ = leg;
    if (!gm->miniMap) return;
    auto* map = gm->miniMap->getComponent<Minimap>();
    if (!map) return;
    map->route.clear();
    if (leg >= 0)
        for (const auto& p : defs[static_cast<std::size_t>(level)].legs[static_cast<std::size_t>(leg)].points)
            map->route.push_back({p.position.x, p.position.z});
}

}  // namespace cb
