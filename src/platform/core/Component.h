#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace cb {

class GameObject;
class Transform;
class World;
class PreferenceStore;
class Random;
struct Time;

/// A piece of behaviour on a GameObject. The engine calls the hooks:
/// `awake` the first time the object is active in the scene; `onEnable`/`onDisable` each time
/// the component's state in the scene changes; `start` before its first `update`; `update`
/// and `lateUpdate` every frame while active; `onDestroy` when it goes; the trigger hooks
/// when its object's volume (or its body in another's volume) begins or ends a contact.
class Component : public Object {
    CB_CLASS(Component, void)
public:
    Component() = default;
    ~Component() override;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// Enabled, and its object active in the scene.
    bool isActiveAndEnabled() const { return live_; }

    /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
    std::uint64_t startSequence(Sequence s);
    void stopSequence(std::uint64_t id);
    void stopAllSequences();

    template <class T>
    T* getComponent() const;

    // Shorthands for the services game code uses most.
    PreferenceStore& prefs() const;
    Time& time() const;
    Random& random() const;
    void log(std::string_view line) const;

    std::string describe() const override;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    std::size_t listIndex_ = 0;
    std::size_t tickIndex_ = 0;  // in the world's list of components with frame hooks
    const ClassInfo* registeredClass_ = nullptr;  // its class, kept for the destructor
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable called and onDisable not yet
};

}  // namespace cb
