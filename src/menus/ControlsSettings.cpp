/*
 * Runs a page for rebinding controls, with at most one slot waiting at a time. onSlotClick marks a
 * slot and captures the keys, update polls the input on later frames until a usable press or Esc
 * arrives, and stopWaiting ends both the wait and the capture. The live bindings sit in the
 * world's input: they are loaded from the store on enable and saved after a successful change.
 * Labels are redrawn only by refresh, so a change of waiting_ or of the bindings shows once it has
 * run.
 */
#include "menus/ControlsSettings.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"
#include "shell/KeyBindings.h"

namespace cb {

CB_REFLECT(ControlsSettings) {
    cls.field("slotButtons", &ControlsSettings::slotButtons);
    cls.field("message", &ControlsSettings::message);
    cls.method("onSlotClick", &ControlsSettings::onSlotClick);
    cls.method("onResetClick", &ControlsSettings::onResetClick);
    cls.property("waitingSlot", &ControlsSettings::waitingSlot);
}

namespace {
// Slots run in threes: slot 7 is action 7 / 3 = 2 with remainder 1, its second key. This needs the
// Action values to count up from 0.
Action actionOf(int slot) { return static_cast<Action>(slot / ControlsSettings::kSlots); }
bool isPadSlot(int slot) { return slot % ControlsSettings::kSlots == 2; }
}  // namespace

void ControlsSettings::onEnable() {
    // What the store holds is what the page shows, even after a wipe.
    world().input().bindings = keybindings::load(prefs());
    waiting_ = -1;
    say("Press a slot, then the key or pad button for it.");
    refresh();
}

void ControlsSettings::onDisable() { stopWaiting(); }

void ControlsSettings::say(const std::string& text, bool refused) {
    if (Text* t = message.get()) {
        t->text = text;
        t->color = refused ? Color::bytes(200, 40, 30) : Color::bytes(30, 36, 48);
    }
}

void ControlsSettings::refresh() {
    const ActionBindings& b = world().input().bindings;
    for (int slot = 0; slot < slotButtons.length(); ++slot) {
        Button* btn = slotButtons[slot].get();
        // Buttons beyond the last action's slots are skipped, so actionOf is not asked for an
        // action that does not exist.
        if (!btn || slot / kSlots >= static_cast<int>(kActionCount)) continue;
        Text* label = btn->gameObject().getComponentInChildren<Text>(true);
        if (!label) continue;
        const Action a = actionOf(slot);
        if (slot == waiting_) label->text = "…";
        else if (isPadSlot(slot)) label->text = b.padLabel(a);
        else {
            const Key k = b.keys(a)[static_cast<std::size_t>(slot % kSlots)];
            label->text = k == Key::Unknown ? "-" : keyLabel(k);
        }
    }
}

// The mark and the key capture start together in onSlotClick and must end together, or the page
// would hold the keys with no slot waiting.
void ControlsSettings::stopWaiting() {
    waiting_ = -1;
    if (auto* ui = world().module<UiSystem>()) ui->releaseKeys();
}

void ControlsSettings::onSlotClick(int slot) {
    if (slot < 0 || slot >= static_cast<int>(kActionCount) * kSlots) return;
    waiting_ = slot;
    waitingSince_ = time().frameCount;
    if (auto* ui = world().module<UiSystem>()) ui->captureKeys(*this);
    const char* label = actionInfo(actionOf(slot)).label;
    say(std::string(isPadSlot(slot) ? "Press a pad button for " : "Press a key for ") + label + " (Esc: keep it).");
    refresh();
}

void ControlsSettings::onResetClick() {
    stopWaiting();
    world().input().bindings.resetToDefaults();
    keybindings::save(prefs(), world().input().bindings);
    say("Every key and pad button is back on its default.");
    refresh();
}

void ControlsSettings::update() {
    if (waiting_ < 0) return;
    const Input& in = world().input();
    // The press that chose the slot (Enter, a pad's A) is not its new key.
    if (time().frameCount == waitingSince_) return;
    const Action a = actionOf(waiting_);
    // Esc is tested before the slot's kind, so it also cancels a wait for a pad button.
    if (in.getKeyDown(Key::Escape)) {
        stopWaiting();
        say("Kept as it was.");
        refresh();
        return;
    }
    std::string why;
    bool bound = false;
    std::string what;
    if (isPadSlot(waiting_)) {
        const PadButton p = in.firstPadDown();
        if (p == PadButton::None) return;
        bound = world().input().bindings.bindPad(a, p, &why);
        what = padButtonLabel(p);
    } else {
        const Key k = in.firstKeyDown();
        if (k == Key::Unknown) return;
        bound = world().input().bindings.bindKey(a, static_cast<std::size_t>(waiting_ % kSlots), k, &why);
        what = keyLabel(k);
    }
    // Waiting ends before refresh, which would otherwise draw the slot as still waiting. A refused
    // press ends it too, so the player has to choose the slot again.
    stopWaiting();
    if (bound) {
        keybindings::save(prefs(), world().input().bindings);
        say(std::string(actionInfo(a).label) + ": " + what + ".");
    } else {
        say(why, true);
    }
    refresh();
}

}  // namespace cb
