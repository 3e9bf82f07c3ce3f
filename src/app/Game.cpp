#include "app/Game.h"

#include <iostream>

#include "app/AdOverlay.h"
#include "app/NoticeOverlay.h"
#include "app/SettingsApplier.h"
#include "common/PrefKeys.h"
#include "content/GameScenes.h"
#include "content/Sounds.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/audio/Captions.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Paths.h"
#include "platform/core/SplitPreferenceStore.h"
#include "platform/core/SqlitePreferenceStore.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiSystem.h"
#include "shell/KeyBindings.h"

namespace cb {

namespace {

// What the player is told about how the progress file was found; empty when all is well.
std::string openingNotice(SqlitePreferenceStore::Opening o) {
    using O = SqlitePreferenceStore::Opening;
    switch (o) {
        case O::Clean: return "";
        case O::Repaired: return "Some saved progress was damaged: kept what could be read (the old file is kept beside it)";
        case O::Reset: return "Saved progress could not be read: starting afresh (the old file is kept beside it)";
        case O::SecondCopy: return "City Bus is already running: progress made in this window will not be saved";
        case O::ReadOnly: return "The progress folder is read-only: your progress is shown but will not be saved";
        case O::Newer: return "Progress was saved by a newer City Bus: playing on without saving";
        case O::Unusable: return "Progress cannot be saved this time: playing on without saving (the log says why)";
    }
    return "";
}

// The files behind the game's store: progress first, then settings.
std::vector<SqlitePreferenceStore*> filesOf(PreferenceStore* prefs) {
    std::vector<SqlitePreferenceStore*> out;
    if (auto* split = dynamic_cast<SplitPreferenceStore*>(prefs)) {
        for (PreferenceStore* p : {&split->progress(), &split->settings()})
            if (auto* s = dynamic_cast<SqlitePreferenceStore*>(p)) out.push_back(s);
    } else if (auto* s = dynamic_cast<SqlitePreferenceStore*>(prefs)) {
        out.push_back(s);
    }
    return out;
}

// While the disk refuses writes, try again now and then even if the game writes nothing.
class StoreRetry : public Module {
public:
    explicit StoreRetry(std::vector<SqlitePreferenceStore*> stores) : stores_(std::move(stores)) {}
    void afterLateUpdate(World& world) override {
        const double now = world.time().unscaledTime;
        if (now - last_ < kEverySeconds) return;
        last_ = now;
        for (SqlitePreferenceStore* s : stores_)
            if (s->writesFailing()) s->retryUnsaved();
    }

private:
    static constexpr double kEverySeconds = 5;
    std::vector<SqlitePreferenceStore*> stores_;
    double last_ = 0;
};

}  // namespace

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
    if (o.logToConsole) log.addSink(Log::consoleSink(), o.consoleLevel);
    if (o.logToStderr)
        log.addSink([](const std::string& l) { std::cerr << l << '\n'; });
    if (o.logToFile) log.addSink(Log::fileSink((Paths::stateDir() / "citybus.log").string()));
    // The store speaks only of trouble: a damaged or locked file, saves that fail.
    for (const auto& l : *early) log.warning(l);
    if (const auto files = filesOf(prefs_.get()); !files.empty()) {
        // From here on the store's lines go straight to the log, and the player hears of
        // saving that fails and of saving that works again.
        World* w = world_.get();
        auto failing = std::make_shared<int>(0);  // files refusing writes
        std::string notice;
        for (SqlitePreferenceStore* store : files) {
            store->setLog([&log](const std::string& l) { log.warning(l); });
            store->onSavingChanged = [w, store, failing](bool nowFailing) {
                *failing += nowFailing ? 1 : -1;
                if (nowFailing) {
                    const bool full = store->writeError().find("full") != std::string::npos;
                    w->notices().setStatus("saving", std::string("Progress is not being saved: ") +
                                                         (full ? "the disk is full" : "the disk reports an error"));
                } else if (*failing == 0) {
                    w->notices().clearStatus("saving");
                    w->notices().post("Progress is saved again");
                }
            };
            // One line for the player: the first file with something to say.
            if (notice.empty()) notice = openingNotice(store->opening());
        }
        if (!notice.empty()) world_->notices().post(notice, 8);
        world_->addModule(std::make_unique<StoreRetry>(files));
    }
    world_->addModule(std::make_unique<PhysicsSystem>(*world_));
    // Before the interface, so that a scene's first frame already has the stored keys.
    world_->addModule(std::make_unique<KeyBindingsModule>(*world_));
    world_->addModule(std::make_unique<UiSystem>(*world_));
    world_->addModule(std::make_unique<SettingsApplier>());
    world_->addModule(std::make_unique<AudioSystem>());
    world_->addModule(std::make_unique<Captions>());
    world_->addModule(std::make_unique<AdNetworks>());
    AdOverlay::install(*world_);
    NoticeOverlay::install(*world_);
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
    // The store outlives the world, whose log its last lines can no longer reach.
    for (SqlitePreferenceStore* store : filesOf(prefs_.get())) {
        store->onSavingChanged = nullptr;
        store->setLog([](const std::string& l) { std::cerr << l << '\n'; });
    }
    world_.reset();
    prefs_.reset();
}

}  // namespace cb
