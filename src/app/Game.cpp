#include "app/Game.h"

#include <iostream>

#include "app/AdOverlay.h"
#include "content/GameScenes.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Paths.h"
#include "platform/core/SqlitePreferenceStore.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiSystem.h"

namespace cb {

Game::Game(const Options& o) {
    ClassRegistry::resetAllStatics();
    // Lines the store writes before the world exists wait here and go to the log after.
    auto early = std::make_shared<std::vector<std::string>>();
    if (o.memoryPrefs) {
        prefs_ = std::make_unique<MemoryPreferenceStore>();
    } else {
        const std::filesystem::path file = o.prefsPath.empty() ? Paths::preferencesFile() : std::filesystem::path(o.prefsPath);
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        prefs_ = std::make_unique<SqlitePreferenceStore>(file, [early](const std::string& l) { early->push_back(l); });
    }
    world_ = std::make_unique<World>(*prefs_, o.seed);
    Log& log = world_->log();
    if (o.logToConsole) log.addSink(Log::consoleSink());
    if (o.logToStderr)
        log.addSink([](const std::string& l) { std::cerr << l << '\n'; });
    if (o.logToFile) log.addSink(Log::fileSink((Paths::stateDir() / "citybus.log").string()));
    for (const auto& l : *early) log.info(l);
    world_->addModule(std::make_unique<PhysicsSystem>(*world_));
    world_->addModule(std::make_unique<UiSystem>(*world_));
    world_->addModule(std::make_unique<AudioSystem>());
    world_->addModule(std::make_unique<AdNetworks>());
    AdOverlay::install(*world_);
    registerGameScenes(*world_);
}

Game::~Game() {
    world_.reset();
    prefs_.reset();
}

}  // namespace cb
