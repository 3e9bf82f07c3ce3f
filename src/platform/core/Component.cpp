/*
 * Switches a component on and off and passes its requests on to its world. The world is reached
 * through owner_, so these calls need a component already attached to a GameObject.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace cb {

CB_REFLECT(Component) {}

Component::~Component() {
    // A component that was never attached has no world to leave.
    if (owner_) owner_->world().unregisterComponent(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

// Enabling on an inactive object only sets the flag; no hook runs.
void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    World& w = world();
    if (e && owner_->activeInHierarchy() && !live_) {
        if (!awoken_) {
            awoken_ = true;
            w.guard(this, "awake", [&] { awake(); });
        }
        live_ = true;
        w.guard(this, "onEnable", [&] { onEnable(); });
    } else if (!e && live_) {
        // live_ falls before the hook, so an onDisable that enables the component again finds it
        // off and gets a fresh onEnable.
        live_ = false;
        w.guard(this, "onDisable", [&] { onDisable(); });
    }
}

std::uint64_t Component::startSequence(Sequence s) { return world().startSequence(*this, std::move(s)); }
void Component::stopSequence(std::uint64_t id) { world().stopSequence(id); }
void Component::stopAllSequences() { world().stopSequences(*this); }

PreferenceStore& Component::prefs() const { return world().prefs(); }
Time& Component::time() const { return world().time(); }
Random& Component::random() const { return world().random(); }
void Component::log(std::string_view line) const { world().log().info(line); }

std::string Component::describe() const {
    return classInfo().name + (owner_ ? " on " + owner_->path() : std::string{});
}

}  // namespace cb
