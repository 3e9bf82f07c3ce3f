#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/List.h"
#include "platform/core/Object.h"

namespace cb {

/// The argument a binding or a scenario passes to a handler.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* argKindName(ArgKind k);
/// Parses `text` as an argument of the given kind; false when it does not fit.
bool parseArg(ArgKind kind, const std::string& text, Arg& out);

/// A field's value as the runner and tools see it.
struct FieldValue {
    enum class Kind { None, Bool, Int, Float, String, Color, Vec3, Object, List };
    Kind kind = Kind::None;
    long long i = 0;
    double f = 0;
    std::string s;
    std::string toString() const;
    bool isNumber() const { return kind == Kind::Bool || kind == Kind::Int || kind == Kind::Float; }
    double number() const { return kind == Kind::Float ? f : static_cast<double>(i); }
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object&, const Arg&)> invoke;
};

struct FieldInfo {
    std::string name;
    bool isStatic = false;
    std::function<FieldValue(Object*)> get;
    std::function<bool(Object*, const std::string&)> set;  // empty when not settable
    std::function<long long(Object*)> size;                 // lists only
    std::function<FieldValue(Object*, long long)> at;       // lists only
    std::function<void(Object&, const std::string&)> nameList;
};

/// What a class offers by name: its bindable handlers and public operations, and its fields.
/// This is what scenes bind through and what the scenario runner addresses.
class ClassInfo {
public:
    std::string name;
    const ClassInfo* base = nullptr;
    std::vector<MethodInfo> methods;
    std::vector<FieldInfo> fields;
    void (*resetStatics)() = nullptr;
    /// The class (or one between it and its root) has its own start, update or lateUpdate:
    /// the engine calls those every frame only for classes that do.
    bool ticks = true;

    const MethodInfo* findMethod(const std::string& n) const;
    const FieldInfo* findField(const std::string& n) const;
    bool isA(const std::string& className) const;
    /// Gives every list field of `o` its qualified name, for content-error lines.
    void nameLists(Object& o) const;
};

template <class C>
class ClassBuilder;

/// Every class with a table, by name. Filled at start-up by CB_REFLECT.
class ClassRegistry {
public:
    static const ClassInfo* find(const std::string& name);
    static std::vector<const ClassInfo*> all();
    template <class C>
    static const ClassInfo& define(const char* name, void (*fill)(ClassBuilder<C>&));
    /// Resets the class-wide values of every class; at process start and between tests.
    static void resetAllStatics();

private:
    static ClassInfo& add(std::unique_ptr<ClassInfo> info);
};

// --- value conversion ------------------------------------------------------------------
namespace refl {
inline FieldValue toValue(bool v) { return {FieldValue::Kind::Bool, v ? 1 : 0, 0, v ? "true" : "false"}; }
template <class T>
std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, FieldValue> toValue(T v) {
    return {FieldValue::Kind::Int, static_cast<long long>(v), 0, {}};
}
template <class T>
std::enable_if_t<std::is_floating_point_v<T>, FieldValue> toValue(T v) {
    return {FieldValue::Kind::Float, 0, static_cast<double>(v), {}};
}
inline FieldValue toValue(const std::string& v) { return {FieldValue::Kind::String, 0, 0, v}; }
inline FieldValue toValue(const Color& c) { return {FieldValue::Kind::Color, 0, 0, c.toString()}; }
FieldValue toValue(const glm::vec3& v);
FieldValue objectValue(const Object* o, bool wasSet);
template <class T>
FieldValue toValue(const Ref<T>& r) {
    return objectValue(r.get(), r.isSet());
}
template <class T>
std::enable_if_t<std::is_enum_v<T>, FieldValue> toValue(T v) {
    return toValue(static_cast<int>(v));
}
template <class T>
FieldValue toValue(const std::shared_ptr<T>& p) {
    if constexpr (requires { p->name; }) return {FieldValue::Kind::String, 0, 0, p ? p->name : ""};
    else return {FieldValue::Kind::String, 0, 0, p ? "set" : ""};
}

bool fromString(const std::string& s, bool& out);
bool fromString(const std::string& s, int& out);
bool fromString(const std::string& s, float& out);
bool fromString(const std::string& s, double& out);
bool fromString(const std::string& s, std::string& out);
bool fromString(const std::string& s, Color& out);
template <class T>
bool fromString(const std::string&, T&) {
    return false;  // references, lists and assets are not written by the runner
}

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<List<T>> : std::true_type {};
}  // namespace refl

/// Fills a ClassInfo from member pointers; used inside CB_REFLECT blocks.
template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    ClassBuilder& method(const char* n, void (C::*f)()) {
        return add(n, ArgKind::None, [f](Object& o, const Arg&) { (static_cast<C&>(o).*f)(); });
    }
    ClassBuilder& method(const char* n, void (C::*f)(int)) {
        return add(n, ArgKind::Int,
                   [f](Object& o, const Arg& a) { (static_cast<C&>(o).*f)(std::get<int>(a)); });
    }
    ClassBuilder& method(const char* n, void (C::*f)(float)) {
        return add(n, ArgKind::Float,
                   [f](Object& o, const Arg& a) { (static_cast<C&>(o).*f)(std::get<float>(a)); });
    }
    ClassBuilder& method(const char* n, void (C::*f)(bool)) {
        return add(n, ArgKind::Bool,
                   [f](Object& o, const Arg& a) { (static_cast<C&>(o).*f)(std::get<bool>(a)); });
    }
    ClassBuilder& method(const char* n, void (C::*f)(std::string)) {
        return add(n, ArgKind::String, [f](Object& o, const Arg& a) {
            (static_cast<C&>(o).*f)(std::get<std::string>(a));
        });
    }
    ClassBuilder& method(const char* n, void (C::*f)(const std::string&)) {
        return add(n, ArgKind::String, [f](Object& o, const Arg& a) {
            (static_cast<C&>(o).*f)(std::get<std::string>(a));
        });
    }

    template <class F>
    ClassBuilder& field(const char* n, F C::*m) {
        FieldInfo fi;
        fi.name = n;
        if constexpr (refl::IsList<F>::value) {
            fi.get = [m](Object* o) {
                auto& l = static_cast<C*>(o)->*m;
                return FieldValue{FieldValue::Kind::List, static_cast<long long>(l.size()), 0,
                                  std::to_string(l.size()) + " entries"};
            };
            fi.size = [m](Object* o) { return static_cast<long long>((static_cast<C*>(o)->*m).size()); };
            fi.at = [m](Object* o, long long i) { return refl::toValue((static_cast<C*>(o)->*m)[i]); };
            fi.nameList = [m](Object& o, const std::string& q) { (static_cast<C&>(o).*m).setName(q); };
        } else {
            fi.get = [m](Object* o) { return refl::toValue(static_cast<C*>(o)->*m); };
            if constexpr (settable<F>())
                fi.set = [m](Object* o, const std::string& s) {
                    return refl::fromString(s, static_cast<C*>(o)->*m);
                };
        }
        info_.fields.push_back(std::move(fi));
        return *this;
    }

    /// A value read and written through accessors (when setting has side effects).
    template <class F>
    ClassBuilder& property(const char* n, F (C::*getter)() const, void (C::*setter)(F) = nullptr) {
        FieldInfo fi;
        fi.name = n;
        fi.get = [getter](Object* o) { return refl::toValue((static_cast<C*>(o)->*getter)()); };
        if (setter)
            fi.set = [setter](Object* o, const std::string& s) {
                std::decay_t<F> v{};
                if (!refl::fromString(s, v)) return false;
                (static_cast<C*>(o)->*setter)(v);
                return true;
            };
        info_.fields.push_back(std::move(fi));
        return *this;
    }

    template <class F>
    ClassBuilder& staticField(const char* n, F* p) {
        FieldInfo fi;
        fi.name = n;
        fi.isStatic = true;
        fi.get = [p](Object*) { return refl::toValue(*p); };
        if constexpr (settable<F>()) fi.set = [p](Object*, const std::string& s) { return refl::fromString(s, *p); };
        info_.fields.push_back(std::move(fi));
        return *this;
    }

    ClassBuilder& resetStatics(void (*fn)()) {
        info_.resetStatics = fn;
        return *this;
    }

private:
    template <class F>
    static constexpr bool settable() {
        return std::is_arithmetic_v<F> || std::is_same_v<F, std::string> || std::is_same_v<F, Color>;
    }
    ClassBuilder& add(const char* n, ArgKind k, std::function<void(Object&, const Arg&)> fn) {
        info_.methods.push_back({n, k, std::move(fn)});
        return *this;
    }
    ClassInfo& info_;
};

namespace refl {
template <class C, class B = typename C::BaseClass>
struct RootOf {
    using type = typename RootOf<B>::type;
};
template <class C>
struct RootOf<C, void> {
    using type = C;
};
template <class P>
struct HookOwner {
    using type = void;
};
template <class K>
struct HookOwner<void (K::*)()> {
    using type = K;
};
// True unless the hook `P` is the root class's own (the engine's empty default).
template <class C, class P>
constexpr bool ownHook(P) {
    return !std::is_same_v<typename HookOwner<P>::type, typename RootOf<C>::type>;
}
template <class C>
constexpr bool ticks() {
    if constexpr (requires { &C::update; &C::lateUpdate; &C::start; })
        return ownHook<C>(&C::start) || ownHook<C>(&C::update) || ownHook<C>(&C::lateUpdate);
    else
        return true;
}
}  // namespace refl

template <class C>
const ClassInfo& ClassRegistry::define(const char* name, void (*fill)(ClassBuilder<C>&)) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->ticks = refl::ticks<C>();
    if constexpr (!std::is_same_v<typename C::BaseClass, void>)
        info->base = &C::BaseClass::staticClassInfo();
    ClassBuilder<C> b(*info);
    fill(b);
    return add(std::move(info));
}

}  // namespace cb

/// In a class body: declares the class's table. `Base` is the reflected base (void for none).
#define CB_CLASS(Name, Base)                                                  \
public:                                                                       \
    using BaseClass = Base;                                                   \
    using ReflectedClass = Name;                                              \
    static const ::cb::ClassInfo& staticClassInfo();                          \
    const ::cb::ClassInfo& classInfo() const override { return staticClassInfo(); } \
                                                                              \
private:

namespace cb::refl {
/// T has a table of its own (not only one inherited from a reflected base).
template <class T>
concept OwnTable = requires { typename T::ReflectedClass; } && std::is_same_v<typename T::ReflectedClass, T>;

/// `o` as a T when it is one, like dynamic_cast but by walking the class tables, which is
/// several times cheaper for the misses that component look-ups mostly are.
template <class T, class O>
T* as(O* o) {
    if constexpr (OwnTable<T>) {
        if (!o) return nullptr;
        const ClassInfo* want = &T::staticClassInfo();
        for (const ClassInfo* k = &o->classInfo(); k; k = k->base)
            if (k == want) return static_cast<T*>(o);
        return nullptr;
    } else {
        return dynamic_cast<T*>(o);
    }
}
}  // namespace cb::refl

/// In the class's .cpp, at namespace scope: `CB_REFLECT(Name) { cls.method(...); }`.
#define CB_REFLECT(Name)                                                                  \
    static void cbReflect_##Name(::cb::ClassBuilder<Name>& cls);                          \
    const ::cb::ClassInfo& Name::staticClassInfo() {                                      \
        static const ::cb::ClassInfo& info =                                              \
            ::cb::ClassRegistry::define<Name>(#Name, &cbReflect_##Name);                  \
        return info;                                                                      \
    }                                                                                     \
    [[maybe_unused]] static const ::cb::ClassInfo& cbRegistered_##Name = Name::staticClassInfo(); \
    static void cbReflect_##Name([[maybe_unused]] ::cb::ClassBuilder<Name>& cls)
