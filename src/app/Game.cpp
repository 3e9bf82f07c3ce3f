#include "app/Game.h"

#include <iostream>

#include "app/AdOverlay.h"
#include "content/GameScenes.h"
#include "content/Sounds.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Paths.h"
#include "platform/core/SplitPreferenceStore.h"
#include "platform/core/SqlitePreferenceStore.h"
#include "shell/PrefKeys.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiSystem.h"
#include "shell/KeyBindings.h"

namespace cb {

Game::Game(const Options& o) {
    ClassRegistry::resetAllStatics();
    // Lines the store writes before the world exists wait here and go to the log after.
    auto early = std::make_shared<std::vector<std::string>>();
    if (o.memoryPrefs) {
        prefs_ = std::make_unique<MemoryPreferenceStore>();
    } else {
        prefs_ = openStore(progressFile(o.prefsPath), settingsFile(o.prefsPath),
                           [early](const std::string& l) { early->push_back(l); });
    }
    world_ = std::make_unique<World>(*prefs_, o.seed);
    Log& log = world_->log();
    if (o.logToConsole) log.addSink(Log::consoleSink());
    if (o.logToStderr)
        log.addSink([](const std::string& l) { std::cerr << l << '\n'; });
    if (o.logToFile) log.addSink(Log::fileSink((Paths::stateDir() / "citybus.log").string()));
    for (const auto& l : *early) log.info(l);
    world_->addModule(std::make_unique<PhysicsSystem>(*world_));
    // Before the interface, so that a scene's first frame already has the stored keys.
    world_->addModule(std::make_unique<KeyBindingsModule>(*world_));
    world_->addModule(std::make_unique<UiSystem>(*world_));
    world_->addModule(std::make_unique<AudioSystem>());
    world_->addModule(std::make_unique<AdNetworks>());
    AdOverlay::install(*world_);
    registerGameScenes(*world_);
}

std::unique_ptr<PreferenceStore> Game::openStore(const std::filesystem::path& progressAt,
                                                 const std::filesystem::path& settingsAt,
                                                 const std::function<void(const std::string&)>& log) {
    std::error_code ec;
    const bool settingsNew = !std::filesystem::exists(settingsAt, ec);
    auto progress = std::make_unique<SqlitePreferenceStore>(progressAt, log);
    auto settings = std::make_unique<SqlitePreferenceStore>(settingsAt, log);
    // Settings kept in the progress file by earlier versions move to their own file once.
    if (settingsNew) {
        const std::vector<std::string_view> names(keys::settingKeys.begin(), keys::settingKeys.end());
        if (int n = SplitPreferenceStore::copyKeys(*progress, *settings, names); n > 0)
            log("Moved " + std::to_string(n) + " settings to " + settingsAt.string());
    }
    return std::make_unique<SplitPreferenceStore>(std::move(progress), std::move(settings), keys::isSetting);
}

std::filesystem::path Game::progressFile(const std::string& prefsPath) {
    return prefsPath.empty() ? Paths::preferencesFile() : std::filesystem::path(prefsPath);
}

std::filesystem::path Game::settingsFile(const std::string& prefsPath) {
    return prefsPath.empty() ? Paths::settingsFile() : Paths::settingsFileBeside(prefsPath);
}

Game::~Game() {
    content::waitForSounds();
    world_.reset();
    prefs_.reset();
}

}  // namespace cb
