#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Module.h"
#include "platform/core/Notices.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/RenderSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace cb {

/// The engine: scenes and their objects, the frame loop, time, timed sequences and the
/// services game code reaches through its components.
///
/// Frame order: main-thread queue, fixed physics steps (with their trigger events), modules'
/// beforeUpdate, start, update, timed sequences, lateUpdate, modules' afterLateUpdate, scene
/// loads, render, deferred destroys.
class World {
public:
    explicit World(PreferenceStore& prefs, std::uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    PreferenceStore& prefs() { return *prefs_; }
    void setPrefs(PreferenceStore& p) { prefs_ = &p; }
    Input& input() { return input_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Application& app() { return app_; }
    AudioSettings& audio() { return audio_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    /// Messages to the player from outside the game's screens, drawn over every scene.
    Notices& notices() { return notices_; }

    // --- scenes -------------------------------------------------------------------------
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    bool hasScene(int buildIndex) const { return builders_.count(buildIndex) != 0; }
    /// Replaces the current scene at the end of this frame.
    void loadScene(int buildIndex);
    /// Builds the scene over the next frames and switches to it when done.
    AsyncLoad loadSceneAsync(int buildIndex);
    /// Replaces the current scene now (between frames: tools and tests).
    void loadSceneNow(int buildIndex);
    int activeSceneIndex() const;
    /// How many scenes have been built so far, and when the last build began: the window's
    /// frame figures tell a load's time from them.
    std::uint64_t scenesBuilt() const { return scenesBuilt_; }
    std::chrono::steady_clock::time_point lastBuildStarted() const { return lastBuildStarted_; }
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }

    // --- objects ------------------------------------------------------------------------
    /// A new object: a root of the scene being built (or of the current scene), or a child.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Destroys the object (and its children) at the end of the frame.
    void destroy(GameObject& o);
    void destroy(Component& c);
    /// Keeps the root object across scene loads.
    void dontDestroyOnLoad(GameObject& o);

    /// The first object active in the scene with that name; null when none.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// An object by path from a root ("Canvas/Panel/Button"), active or not.
    GameObject* findPath(std::string_view path) const;
    /// Every object of the loaded scenes, active or not, in hierarchy order.
    template <class F>
    void forEachObject(F&& fn) const {
        for (const Scene* s : loadedScenes())
            for (auto& r : s->roots()) visit(*r, fn);
    }
    /// The first living component of type T (inactive objects included when asked).
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = refl::as<T>(c)) return t;
        return nullptr;
    }
    /// Calls `fn` for every living component of exactly class T (any active state), without
    /// walking the scenes: per-frame systems use it.
    template <class T, class F>
    void forEachComponentOf(F&& fn) const {
        auto it = byClass_.find(&T::staticClassInfo());
        if (it == byClass_.end()) return;
        for (std::size_t i = 0; i < it->second.size(); ++i)
            if (Component* c = it->second[i]) fn(*static_cast<T*>(c));
    }
    /// The first living component whose class is (or derives from) `className`.
    Component* findComponentByClass(std::string_view className) const;
    std::vector<Scene*> loadedScenes() const;

    // --- frames -------------------------------------------------------------------------
    /// Runs one frame of `realDelta` real seconds.
    void frame(float realDelta);

    // --- sequences ----------------------------------------------------------------------
    std::uint64_t startSequence(Component& owner, Sequence s);
    void stopSequence(std::uint64_t id);
    void stopSequences(const Component& owner);
    std::size_t runningSequences() const;

    // --- modules ------------------------------------------------------------------------
    template <class M>
    M& addModule(std::unique_ptr<M> m) {
        M& ref = *m;
        modules_.push_back(std::move(m));
        return ref;
    }
    template <class M>
    M* module() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }

    /// Runs game code; a ContentError (or any other exception) is logged as one line naming
    /// what was being called, and the frame goes on.
    template <class F>
    bool guard(const Object* who, const char* what, F&& fn) {
        try {
            fn();
            return true;
        } catch (const ContentError& e) {
            reportError("content error", who, what, e.what());
        } catch (const std::exception& e) {
            reportError("error", who, what, e.what());
        }
        return false;
    }

private:
    friend class GameObject;
    friend class Component;
    struct Running {
        std::uint64_t id;
        Ref<Component> owner;
        Sequence::Handle handle;
        bool cancelled = false;
    };
    struct LoadRequest {
        int buildIndex;
        AsyncLoad async;  // null for a plain load
    };

    template <class F>
    static void visit(GameObject& o, F& fn) {
        fn(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(o.child(static_cast<long long>(i)), fn);
    }
    void reportError(const char* kind, const Object* who, const char* what, const char* msg);
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void refreshActivation(GameObject& o);
    void propagate(GameObject& o, bool parentActive);
    void destroyNow(GameObject& o);
    void callOnDestroy(GameObject& o);
    void processLoads();
    std::unique_ptr<Scene> build(int buildIndex);
    void unloadActive();
    void activate(std::unique_ptr<Scene> scene);
    void resumeSequences();
    void flushDestroys();
    void compactComponents();
    void drainMainThread();

    PreferenceStore* prefs_;
    Log log_;
    Time time_;
    Random random_;
    Input input_;
    MainThreadQueue mainThread_;
    Application app_;
    AudioSettings audio_;
    RenderSettings renderSettings_;
    Notices notices_;

    std::map<int, std::pair<std::string, SceneBuilder>> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> staged_;  // an async load built and waiting for its switch
    AsyncLoad stagedLoad_;
    Scene* buildTarget_ = nullptr;
    std::vector<LoadRequest> loadRequests_;
    std::uint64_t scenesBuilt_ = 0;
    std::chrono::steady_clock::time_point lastBuildStarted_{};

    std::vector<Component*> components_;
    std::vector<Component*> ticking_;  // those whose class has start, update or lateUpdate
    std::map<const ClassInfo*, std::vector<Component*>> byClass_;
    bool componentsDirty_ = false;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<Running> sequences_;
    std::uint64_t nextSequenceId_ = 1;
    double fixedAccumulator_ = 0;
    std::vector<std::unique_ptr<Module>> modules_;
};

}  // namespace cb
