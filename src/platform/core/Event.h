#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace cb {

class World;

/// A persistent binding as a scene makes it: a target (component or object), a handler by
/// its exact name and at most one argument. `dynamic` passes the event's own value instead
/// (a slider's value, an input field's text).
struct Binding {
    Ref<Object> target;
    std::string handler;
    Arg arg;
    bool dynamic = false;
};

namespace detail {
/// Calls a binding through the target's class table. A dead target is skipped: whatever
/// was aimed at a destroyed object is cancelled with it.
void invokeBinding(World& world, const Binding& b, const Arg* dynamicArg);
Arg toArg(float v);
Arg toArg(int v);
Arg toArg(bool v);
Arg toArg(const std::string& v);
}  // namespace detail

/// An event with persistent bindings (run in order) and listeners added at run time, each
/// tied to an owner whose death removes it.
template <class... A>
class Event {
public:
    void bind(Object& target, std::string handler, Arg arg = {}) {
        bindings_.push_back({Ref<Object>(target), std::move(handler), std::move(arg), false});
    }
    void bindDynamic(Object& target, std::string handler) {
        bindings_.push_back({Ref<Object>(target), std::move(handler), {}, true});
    }
    void addListener(Object& owner, std::function<void(A...)> fn) {
        listeners_.push_back({Ref<Object>(owner), std::move(fn)});
    }
    void removeAllListeners() { listeners_.clear(); }
    const std::vector<Binding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(World& world, A... args) {
        // Copies, so that a handler that rebinds or adds listeners does not disturb the pass.
        const auto bindings = bindings_;
        for (const Binding& b : bindings) {
            if constexpr (sizeof...(A) == 1) {
                const Arg value = detail::toArg(args...);
                detail::invokeBinding(world, b, &value);
            } else {
                detail::invokeBinding(world, b, nullptr);
            }
        }
        std::erase_if(listeners_, [](auto& l) { return !l.owner.alive(); });
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            if (l.owner.alive()) invokeListener(world, l, args...);
    }

private:
    struct Listener {
        Ref<Object> owner;
        std::function<void(A...)> fn;
    };
    static void invokeListener(World& world, const Listener& l, A... args);
    std::vector<Binding> bindings_;
    std::vector<Listener> listeners_;
};

}  // namespace cb

#include "platform/core/World.h"

namespace cb {
template <class... A>
void Event<A...>::invokeListener(World& world, const Listener& l, A... args) {
    world.guard(l.owner.get(), "listener", [&] { l.fn(args...); });
}
}  // namespace cb
