/*
 * Moves the input bindings between the preference store and the world. Both directions walk the
 * same action table and build the keys from each action's id, so a changed id no longer finds its
 * stored binding.
 */
#include "shell/KeyBindings.h"

#include "common/PrefKeys.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace cb::keybindings {

ActionBindings load(const PreferenceStore& prefs) {
    ActionBindings b;
    for (const ActionInfo& a : actionTable()) {
        b.setKeysText(a.action, prefs.getString(keys::keysForKey(a.id)));
        const std::string pad = prefs.getString(keys::padForKey(a.id));
        // The word "none" records an action left without a button on purpose; any other text that
        // yields no button keeps the default.
        if (pad == "none") b.setPad(a.action, PadButton::None);
        else if (const PadButton p = padButtonFromName(pad); p != PadButton::None) b.setPad(a.action, p);
    }
    return b;
}

void save(PreferenceStore& prefs, const ActionBindings& b) {
    for (const ActionInfo& a : actionTable()) {
        prefs.setString(keys::keysForKey(a.id), b.keysText(a.action));
        prefs.setString(keys::padForKey(a.id), padButtonName(b.pad(a.action)));
    }
}

}  // namespace cb::keybindings

namespace cb {

KeyBindingsModule::KeyBindingsModule(World& world) { world.input().bindings = keybindings::load(world.prefs()); }

void KeyBindingsModule::beforeUpdate(World& world) {
    const Scene* active = world.activeSceneIndex() >= 0 ? world.loadedScenes().front() : nullptr;
    // The pointer is only compared, never followed, so the bindings are read again on a change of
    // scene and not every frame.
    if (active == scene_) return;
    scene_ = active;
    world.input().bindings = keybindings::load(world.prefs());
}

}  // namespace cb
