/*
 * Keeps scenes, objects and components and drives them one frame at a time. A scene is filled
 * while not yet loaded, so its objects stay inactive until activate() marks it loaded and
 * propagate() sends awake and onEnable down from each root. Removal is mostly deferred: destroy()
 * only queues, flushDestroys() runs the last hooks and frees, and lists that may be in the middle
 * of a pass get null slots or cancelled marks that are swept later. Hooks run inside guard(), so a
 * standard exception is logged and the remaining work goes on.
 */
#include "platform/core/World.h"

#include <algorithm>

namespace cb {

World::World(PreferenceStore& prefs, std::uint32_t seed)
    : prefs_(&prefs),
      random_(seed),
      persistent_(std::make_unique<Scene>(-1, "Persistent")),
      active_(std::make_unique<Scene>(-1, "Untitled")) {
    // Both starting scenes count as loaded, so objects created before any scene load are active at
    // once.
    persistent_->loaded_ = true;
    active_->loaded_ = true;
    app_.log = [this](const std::string& l) { log_.info(l); };
}

World::~World() {
    // Objects get their last hooks while the modules they talk to still exist.
    if (active_) unloadActive();
    while (!persistent_->roots_.empty()) destroyNow(*persistent_->roots_.back());
    // What is left here are raw handles, which no destructor would free.
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
    sequences_.clear();
    staged_.reset();
    modules_.clear();
}

// --- errors ----------------------------------------------------------------------------

void World::reportError(const char* kind, const Object* who, const char* what, const char* msg) {
    // A failing update gives "error: <message> (update of <object>)"; without an object only the
    // name of the call is added.
    std::string line = std::string(kind) + ": " + msg;
    if (who) line += std::string(" (") + what + " of " + who->describe() + ")";
    else line += std::string(" (") + what + ")";
    log_.error(line);
}

// --- scenes ----------------------------------------------------------------------------

void World::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    builders_[buildIndex] = {std::move(name), std::move(builder)};
}

void World::loadScene(int buildIndex) { loadRequests_.push_back({buildIndex, nullptr}); }

AsyncLoad World::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncLoadState>();
    op->buildIndex = buildIndex;
    loadRequests_.push_back({buildIndex, op});
    return op;
}

// Builds before unloading, so an unknown index leaves the current scene in place. A staged async
// scene is dropped, or it would replace this one on the next frame.
void World::loadSceneNow(int buildIndex) {
    auto scene = build(buildIndex);
    if (!scene) return;
    staged_.reset();
    stagedLoad_.reset();
    unloadActive();
    activate(std::move(scene));
    compactComponents();
}

int World::activeSceneIndex() const { return active_ ? active_->buildIndex() : -1; }

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    out.push_back(persistent_.get());
    return out;
}

std::unique_ptr<Scene> World::build(int buildIndex) {
    auto it = builders_.find(buildIndex);
    if (it == builders_.end()) {
        log_.error("content error: no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    ++scenesBuilt_;
    lastBuildStarted_ = std::chrono::steady_clock::now();
    auto scene = std::make_unique<Scene>(buildIndex, it->second.first);
    // Saved and restored rather than cleared, so a build started inside another hands the outer
    // scene back as the target.
    Scene* previous = buildTarget_;
    buildTarget_ = scene.get();
    // A builder that throws is logged, and the scene is still returned with whatever it had
    // created by then.
    guard(nullptr, ("building scene " + it->second.first).c_str(),
          [&] { it->second.second(*this, *scene); });
    buildTarget_ = previous;
    return scene;
}

void World::unloadActive() {
    if (!active_) return;
    // Modules hear of the unload while the scene's objects still exist.
    for (auto& m : modules_) m->sceneUnloading(*this);
    while (!active_->roots_.empty()) destroyNow(*active_->roots_.back());
    // Sequences whose owners went with the scene end now.
    std::erase_if(sequences_, [](Running& r) {
        // Owners in the persistent scene are still alive, so their sequences carry on across the
        // load.
        if (r.owner.alive()) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
    active_.reset();
}

void World::activate(std::unique_ptr<Scene> scene) {
    active_ = std::move(scene);
    // Copied before any object wakes, so awake and onEnable already see the new scene's settings.
    renderSettings_ = active_->renderSettings;
    active_->loaded_ = true;
    // A root may move itself to the persistent scene while it wakes; walk a snapshot so
    // the roots after it are not skipped.
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) propagate(*r, true);
}

// Switches to a scene staged on an earlier call first, then takes new requests. An async load
// therefore spends at least one frame at 0.9 between its build and its switch.
void World::processLoads() {
    if (staged_ && stagedLoad_) {
        auto op = std::move(stagedLoad_);
        unloadActive();
        activate(std::move(staged_));
        // Set only after activation: hooks of the new scene that look at the operation still see
        // it unfinished.
        op->progress = 1;
        op->isDone = true;
    }
    // Taken out first, because builders and waking objects may request loads themselves; those
    // join the emptied list and wait for the next call.
    auto requests = std::move(loadRequests_);
    loadRequests_.clear();
    for (auto& req : requests) {
        if (!req.async) {
            auto scene = build(req.buildIndex);
            // With no such scene the current one stays.
            if (!scene) continue;
            unloadActive();
            activate(std::move(scene));
        } else if (!staged_) {
            staged_ = build(req.buildIndex);
            if (!staged_) continue;
            stagedLoad_ = req.async;
            stagedLoad_->progress = 0.9f;
        } else {
            loadRequests_.push_back(req);  // one staged load at a time
        }
    }
}

// --- objects ---------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    // The reference stays good after the move below, as only the owning pointer moves.
    GameObject& ref = *obj;
    bool parentActive;
    if (parent) {
        ref.parent_ = parent;
        ref.scene_ = parent->scene_;
        parent->children_.push_back(std::move(obj));
        parentActive = parent->activeInHierarchy_;
    } else {
        // While a scene is being built it receives the new roots, even though another is on
        // screen; otherwise they go to the active scene, or to the persistent one when there is
        // none.
        Scene* s = buildTarget_ ? buildTarget_ : (active_ ? active_.get() : persistent_.get());
        ref.scene_ = s;
        s->roots_.push_back(std::move(obj));
        parentActive = s->loaded_;
    }
    propagate(ref, parentActive);
    return ref;
}

void World::destroy(GameObject& o) {
    // A second request in the same frame is ignored.
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    pendingDestroy_.emplace_back(o);
}

// Asking twice is harmless: once the first entry has freed the component, the second reference
// resolves to null.
void World::destroy(Component& c) { pendingComponentDestroy_.emplace_back(c); }

void World::dontDestroyOnLoad(GameObject& o) {
    // Only roots sit in a scene's own list, so a child is detached from its parent before it can
    // be moved.
    if (o.parent_) o.setParent(nullptr);
    if (o.scene_ == persistent_.get()) return;
    auto& from = o.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& c) { return c.get() == &o; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    persistent_->roots_.push_back(std::move(self));
    // Children keep their own scene pointer, so the whole subtree must be updated. It is a named
    // variable because visit() takes its function by non-const reference.
    auto assign = [this](GameObject& g) { g.scene_ = persistent_.get(); };
    visit(o, assign);
}

// The active scene is walked before the persistent one, so its object wins when both have the
// name. The walk cannot stop early; later matches are ignored.
GameObject* World::find(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy_ && o.name_ == name) found = &o;
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

GameObject* World::findPath(std::string_view path) const {
    // "Canvas/Panel/Button" splits into root "Canvas" and rest "Panel/Button". Without a slash the
    // whole path is the root name.
    const auto slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    for (const Scene* s : loadedScenes())
        for (auto& r : s->roots())
            if (r->name() == root) {
                if (slash == std::string_view::npos) return r.get();
                // Several roots may share a name; when one lacks the rest of the path, the search
                // goes on with the next.
                if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
            }
    return nullptr;
}

Component* World::findComponentByClass(std::string_view className) const {
    for (Component* c : components_)
        if (c && c->classInfo().isA(std::string(className))) return c;
    return nullptr;
}

// Stores the component's slots and class so that unregisterComponent() can find its entries again.
// Only classes that tick enter the list that frame() walks.
void World::registerComponent(Component& c) {
    c.listIndex_ = components_.size();
    components_.push_back(&c);
    c.registeredClass_ = &c.classInfo();
    byClass_[c.registeredClass_].push_back(&c);
    if (c.registeredClass_->ticks) {
        c.tickIndex_ = ticking_.size();
        ticking_.push_back(&c);
    }
}

void World::unregisterComponent(Component& c) {
    // The slot is compared with the component as well as range-checked, so a stale index cannot
    // clear another's entry.
    if (c.listIndex_ < components_.size() && components_[c.listIndex_] == &c)
        components_[c.listIndex_] = nullptr;
    if (c.tickIndex_ < ticking_.size() && ticking_[c.tickIndex_] == &c) ticking_[c.tickIndex_] = nullptr;
    componentsDirty_ = true;
    // Nulled rather than erased, so that a pass over the class may go on; compacted later.
    if (auto b = byClass_.find(c.registeredClass_); b != byClass_.end())
        if (auto it = std::find(b->second.rbegin(), b->second.rend(), &c); it != b->second.rend()) *it = nullptr;
}

// Erasing shifts entries, so the stored indexes are rewritten: with slot 1 of three empty, the
// component at 2 moves to 1. It must not run while a pass walks these lists by index, or
// components would be skipped.
void World::compactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    std::erase(ticking_, nullptr);
    for (auto& [_, list] : byClass_) std::erase(list, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
    for (std::size_t i = 0; i < ticking_.size(); ++i) ticking_[i]->tickIndex_ = i;
    componentsDirty_ = false;
}

void World::refreshActivation(GameObject& o) {
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : o.scene_->loaded_;
    propagate(o, parentActive);
}

void World::propagate(GameObject& o, bool parentActive) {
    // An object is active only when its parent, its own switch and its scene all allow it.
    const bool now = parentActive && o.activeSelf_ && o.scene_->loaded_;
    if (now != o.activeInHierarchy_) {
        // Set before the hooks run, so a hook that switches this object again starts from the new
        // state; the checks in the loop then notice the change.
        o.activeInHierarchy_ = now;
        // Hooks may add components or switch objects; re-read the state before each call.
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (now) {
                if (!o.activeInHierarchy_) break;
                if (!c.awoken_) {
                    // Marked before the call, so awake runs once in a component's life, even if it
                    // throws. live_ likewise pairs each onDisable with an earlier onEnable.
                    c.awoken_ = true;
                    guard(&c, "awake", [&] { c.awake(); });
                }
                if (c.enabled_ && !c.live_ && o.activeInHierarchy_) {
                    c.live_ = true;
                    guard(&c, "onEnable", [&] { c.onEnable(); });
                }
            } else if (c.live_) {
                c.live_ = false;
                guard(&c, "onDisable", [&] { c.onDisable(); });
            }
        }
    }
    const bool childParentActive = o.activeInHierarchy_;
    // Children are visited even when this object did not change; those already in the right state
    // get no hooks.
    for (std::size_t i = 0; i < o.children_.size(); ++i) propagate(*o.children_[i], childParentActive);
}

// Parents come before their children. Sequences are only marked cancelled here, and components
// that never woke get no onDestroy.
void World::callOnDestroy(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        stopSequences(c);
        if (c.awoken_) guard(&c, "onDestroy", [&] { c.onDestroy(); });
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) callOnDestroy(*o.children_[i]);
}

void World::destroyNow(GameObject& o) {
    o.destroyRequested_ = true;
    // Turning the subtree off first gives all live components onDisable before the first
    // onDestroy.
    propagate(o, false);
    callOnDestroy(o);
    auto& from = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& c) { return c.get() == &o; });
    if (it != from.end()) {
        // Ownership is taken before the erase, so the object is freed only after its list is
        // consistent again.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        from.erase(it);
    }
}

void World::flushDestroys() {
    // Last hooks may destroy more things, so it repeats until both queues are empty. Each batch is
    // moved out first, since hooks append to the queues.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : objects)
            if (GameObject* o = r.get()) destroyNow(*o);
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            GameObject& owner = c->gameObject();
            if (c->live_) {
                c->live_ = false;
                guard(c, "onDisable", [&] { c->onDisable(); });
            }
            stopSequences(*c);
            if (c->awoken_) guard(c, "onDestroy", [&] { c->onDestroy(); });
            std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
        }
    }
}

// --- sequences -------------------------------------------------------------------------

std::uint64_t World::startSequence(Component& owner, Sequence s) {
    // From here the world owns the frame and must destroy it.
    Sequence::Handle h = s.release();
    if (!h) return 0;
    // Needed before the first resume, as the sequence may read the time straight away.
    h.promise().time = &time_;
    const std::uint64_t id = nextSequenceId_++;
    h.resume();
    if (h.promise().error) {
        auto err = h.promise().error;
        guard(&owner, "sequence", [&] { std::rethrow_exception(err); });
    }
    if (h.done()) {
        h.destroy();
        return id;
    }
    sequences_.push_back({id, Ref<Component>(owner), h});
    return id;
}

// Only marks the entry: a sequence may stop itself while running, and its frame must not be freed
// under it. resumeSequences() frees it after the pass.
void World::stopSequence(std::uint64_t id) {
    for (auto& r : sequences_)
        if (r.id == id) r.cancelled = true;
}

void World::stopSequences(const Component& owner) {
    for (auto& r : sequences_)
        if (r.owner.get() == &owner) r.cancelled = true;
}

std::size_t World::runningSequences() const {
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](auto& r) {
        return !r.cancelled && r.owner.alive();
    }));
}

void World::resumeSequences() {
    // Sequences started during this pass wait for the next frame.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied, since the resumed code may start another sequence and the growing vector would
        // invalidate a reference. Flags are therefore written through the index.
        Running r = sequences_[i];
        if (r.cancelled || !r.owner.alive() || !r.handle.promise().due()) continue;
        r.handle.resume();
        if (r.handle.promise().error) {
            auto err = r.handle.promise().error;
            // Rethrown inside guard() so that it is reported like an exception from any hook.
            guard(r.owner.get(), "sequence", [&] { std::rethrow_exception(err); });
            sequences_[i].cancelled = true;
        }
        if (r.handle.done()) sequences_[i].cancelled = true;
    }
    std::erase_if(sequences_, [](Running& r) {
        if (!r.cancelled && r.owner.alive()) return false;
        r.handle.destroy();
        return true;
    });
}

// --- frames ----------------------------------------------------------------------------

void World::drainMainThread() {
    mainThread_.drain([this](std::function<void()>& fn) { guard(nullptr, "main-thread work", fn); });
}

// Only game time is scaled: at a time scale of 0 deltaTime is 0 and no physics step is due, yet
// updates and sequences still run.
void World::frame(float realDelta) {
    time_.frameCount++;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    time_.deltaTime = realDelta * time_.timeScale;
    time_.time += time_.deltaTime;

    drainMainThread();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // Unused time carries over: 0.05 s at a step of 0.02 runs two steps and leaves 0.01. The small
    // tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-6) {
        for (auto& m : modules_) m->fixedStep(*this, time_.fixedDeltaTime);
        fixedAccumulator_ -= time_.fixedDeltaTime;
        if (++steps == 8) {  // a long frame does not snowball into ever longer ones
            // Time beyond eight steps is dropped: at 0.02 a one-second frame simulates 0.16 s of
            // physics.
            fixedAccumulator_ = 0;
            break;
        }
    }

    for (auto& m : modules_) m->beforeUpdate(*this);

    // All starts come before the first update. The size is read again on each turn, so components
    // added by a start are started in this pass too.
    for (std::size_t i = 0; i < ticking_.size(); ++i) {
        Component* c = ticking_[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            guard(c, "start", [&] { c->start(); });
        }
    }
    for (std::size_t i = 0; i < ticking_.size(); ++i) {
        Component* c = ticking_[i];
        // A component that became live after the start pass waits until the next frame, so update
        // never precedes start.
        if (c && c->live_ && c->started_) guard(c, "update", [&] { c->update(); });
    }
    resumeSequences();
    for (std::size_t i = 0; i < ticking_.size(); ++i) {
        Component* c = ticking_[i];
        if (c && c->live_ && c->started_) guard(c, "lateUpdate", [&] { c->lateUpdate(); });
    }
    for (auto& m : modules_) m->afterLateUpdate(*this);

    processLoads();
    for (auto& m : modules_) m->render(*this);
    // After render, so objects destroyed this frame are still there to be drawn. The null slots
    // this leaves are then compacted, when no pass is running.
    flushDestroys();
    compactComponents();
    input_.endFrame();
}

}  // namespace cb
