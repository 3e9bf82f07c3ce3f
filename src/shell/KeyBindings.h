#pragma once
#include "platform/core/InputActions.h"
#include "platform/core/Module.h"

namespace cb {

class PreferenceStore;
class Scene;

/// The player's bindings kept in the preference store (keys "KeysFor…" and "PadFor…").
namespace keybindings {
/// Reads every action's keys and pad button; what is missing or unusable keeps its default.
ActionBindings load(const PreferenceStore& prefs);
/// Writes every action's keys and pad button.
void save(PreferenceStore& prefs, const ActionBindings& bindings);
}  // namespace keybindings

/// Keeps the world's input on the stored bindings: read when the game starts and again each
/// time a scene comes in, so a wiped store is back on the defaults.
class KeyBindingsModule : public Module {
public:
    explicit KeyBindingsModule(World& world);
    void beforeUpdate(World& world) override;

private:
    const Scene* scene_ = nullptr;
};

}  // namespace cb
