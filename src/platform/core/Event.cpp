/*
 * Delivers one binding of an event: the target is resolved, its handler found by name in the class
 * table, the argument converted to the kind that handler takes, and the call made. An unknown
 * handler or an unfit argument throws inside the world's guard, which is given the target and the
 * handler's name.
 */
#include "platform/core/Event.h"

namespace cb::detail {

Arg toArg(float v) { return v; }
Arg toArg(int v) { return v; }
Arg toArg(bool v) { return v; }
Arg toArg(const std::string& v) { return v; }

namespace {
// A dynamic float may feed an int handler and the like; convert where it makes sense.
bool coerce(ArgKind kind, const Arg& in, Arg& out) {
    // A handler without a parameter accepts whatever comes and drops it. Numbers convert both
    // ways, 2.9 reaching an int handler as 2; bools and strings must match exactly.
    switch (kind) {
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
            return false;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) return out = *i, true;
            if (auto* f = std::get_if<float>(&in)) return out = static_cast<int>(*f), true;
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) return out = *f, true;
            if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
            return false;
    }
    return false;
}
}  // namespace

void invokeBinding(World& world, const Binding& b, const Arg* dynamicArg) {
    Object* target = b.target.get();
    if (!target) return;
    world.guard(target, b.handler.c_str(), [&] {
        const MethodInfo* m = target->classInfo().findMethod(b.handler);
        if (!m) throw ContentError("binding to unknown handler " + target->classInfo().name + "." + b.handler);
        Arg arg;
        // A dynamic binding falls back to its stored argument when the event hands over no value.
        const Arg& source = (b.dynamic && dynamicArg) ? *dynamicArg : b.arg;
        if (!coerce(m->arg, source, arg))
            throw ContentError("binding to " + target->classInfo().name + "." + b.handler +
                               " passes the wrong kind of argument (wants " + argKindName(m->arg) + ")");
        m->invoke(*target, arg);
    });
}

}  // namespace cb::detail
