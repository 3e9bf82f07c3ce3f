#include "vehicle/DrivingShortcuts.h"

#include <algorithm>
#include <array>

#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cb {

CB_REFLECT(DrivingShortcuts) {}

void DrivingShortcuts::bind(Action action, Button& button, Kind kind, Text* keyTag) {
    shortcuts_.push_back({action, &button, kind, keyTag ? Ref<Text>(keyTag) : Ref<Text>(), false, {}});
}

void DrivingShortcuts::showKey(Action action, Text& keyTag) {
    shortcuts_.push_back({action, Ref<Button>(), Kind::Click, &keyTag, false, {}});
}

void DrivingShortcuts::showLabel(std::string label, Text& keyTag) {
    shortcuts_.push_back({Action::Pause, Ref<Button>(), Kind::Click, &keyTag, false, std::move(label)});
}

bool DrivingShortcuts::reachable(const Button& b) const {
    if (!b.operable()) return false;
    const UiSystem* ui = world().module<UiSystem>();
    const auto* rt = b.gameObject().getComponent<RectTransform>();
    if (!ui || !rt) return true;
    return ui->hitTest(rt->canvasRect().center()) == &b;
}

void DrivingShortcuts::release(Shortcut& s) {
    s.held = false;
    Button* b = s.button.get();
    // A finger still on the control keeps it held: the finger's own release ends it.
    if (b && !b->pressed) world().guard(b, "onRelease", [&] { b->onRelease.invoke(world()); });
}

namespace {
// The key a control's tag shows: its first key, or its pad button while a pad is there.
std::string tagText(const Input& in, Action a) {
    if (in.gamepadConnected && in.bindings.pad(a) != PadButton::None) return in.bindings.padLabel(a);
    for (Key k : in.bindings.keys(a))
        if (k != Key::Unknown) return keyLabel(k);
    return "";
}
// The cap fits its text: "W" and "Space" alike; with no key at all it goes.
void showTag(Text& tag, const std::string& text) {
    GameObject* cap = tag.gameObject().parent();
    if (tag.text == text && (!cap || cap->activeSelf() == !text.empty())) return;
    tag.text = text;
    if (!cap) return;
    cap->setActive(!text.empty());
    const float w = 16.0f + 8.5f * static_cast<float>(text.size());
    if (auto* rt = cap->getComponent<RectTransform>()) rt->sizeDelta.x = std::max(34.0f, w);
    if (auto* rt = tag.gameObject().getComponent<RectTransform>()) rt->sizeDelta.x = std::max(34.0f, w);
}
}  // namespace

void DrivingShortcuts::update() {
    const Input& in = world().input();
    // The keys drive the bus only while its pedal could be pressed; a screen with no pedal
    // shown at all leaves them be.
    bool pedalShown = false, pedalReachable = false;
    for (const Shortcut& s : shortcuts_)
        if (const Button* b = s.button.get(); b && s.action == Action::Throttle && b->isActiveAndEnabled()) {
            pedalShown = true;
            pedalReachable = pedalReachable || reachable(*b);
        }
    if (VehicleController* bus = VehicleController::current.get()) bus->keysAndPad = !pedalShown || pedalReachable;
    // One control a press: an on/off pair swaps as it is pressed, and the other half must not
    // take the same press.
    std::array<bool, kActionCount> clicked{};
    for (Shortcut& s : shortcuts_) {
        Button* b = s.button.get();
        if (Text* tag = s.keyTag.get())
            // None while the player drives by touch: a phone has no keys.
            showTag(*tag, in.touchLast ? "" : s.label.empty() ? tagText(in, s.action) : s.label);
        if (!b) continue;
        if (s.held && !in.action(s.action)) release(s);
        auto& done = clicked[static_cast<std::size_t>(s.action)];
        // A held control also takes a key still held when the panel over it goes: the bus
        // drives on that key, so the pedal's press (the fuel burn) comes with it.
        const bool pressNow = in.actionDown(s.action) || (s.kind == Kind::Hold && !s.held && in.action(s.action));
        if (done || !pressNow || !reachable(*b)) continue;
        if (s.kind == Kind::Click) {
            world().guard(b, "onClick", [&] { b->click(); });
            done = true;
            continue;
        }
        // Not marked pressed: a pressed pedal reads as full throttle, and a trigger is analogue.
        world().guard(b, "onPress", [&] { b->onPress.invoke(world()); });
        s.held = true;
        if (!in.action(s.action)) release(s);  // tapped within the frame
    }
}

void DrivingShortcuts::onDisable() {
    for (Shortcut& s : shortcuts_)
        if (s.held) release(s);
    if (VehicleController* bus = VehicleController::current.get()) bus->keysAndPad = true;
}

}  // namespace cb
