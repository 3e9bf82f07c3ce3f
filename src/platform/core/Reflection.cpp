/*
 * Looks up class descriptions by name and converts values between text and typed form. The
 * descriptions sit in one process-wide registry and link to their parents through `base`, which
 * the member searches follow upwards. parseArg reads text through the refl::fromString overloads;
 * in the other direction toValue and objectValue build a FieldValue that toString prints.
 */
#include "platform/core/Reflection.h"

#include <cmath>
#include <limits>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace cb {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
    }
    return "?";
}

// Each typed case parses into a local first, so `out` keeps its old value when the text is
// refused. ArgKind::None differs: it clears `out` at once and accepts empty text only.
bool parseArg(ArgKind kind, const std::string& text, Arg& out) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return text.empty();
        case ArgKind::Bool: {
            bool b;
            if (!refl::fromString(text, b)) return false;
            out = b;
            return true;
        }
        case ArgKind::Int: {
            int v;
            if (!refl::fromString(text, v)) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v;
            if (!refl::fromString(text, v)) return false;
            out = v;
            return true;
        }
        case ArgKind::String: out = text; return true;
    }
    return false;
}

std::string FieldValue::toString() const {
    switch (kind) {
        case Kind::None: return "none";
        case Kind::Bool: return i ? "true" : "false";
        case Kind::Int: return std::to_string(i);
        case Kind::Float: {
            char buf[64];
            // %g keeps six significant digits, so 1234567 prints as "1.23457e+06"; the text is for
            // reading, not for restoring the exact value.
            std::snprintf(buf, sizeof buf, "%g", f);
            return buf;
        }
        // The remaining kinds, such as Vec3 and Object, were already formatted into `s` when the
        // value was built.
        default: return s;
    }
}

// Searches the class itself before its bases, so a method declared again in a derived class hides
// the inherited one. Null when the whole chain lacks the name.
const MethodInfo* ClassInfo::findMethod(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& m : c->methods)
            if (m.name == n) return &m;
    return nullptr;
}

const FieldInfo* ClassInfo::findField(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

bool ClassInfo::isA(const std::string& className) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == className) return true;
    return false;
}

// Inherited lists are named after the class this is called on, not the one declaring the field:
// for a Truck whose base declares `wheels`, the name is "Truck.wheels".
void ClassInfo::nameLists(Object& o) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->fields)
            if (f.nameList) f.nameList(o, name + "." + f.name);
}

namespace {
std::map<std::string, std::unique_ptr<ClassInfo>>& registry() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::map<std::string, std::unique_ptr<ClassInfo>> r;
    return r;
}
}  // namespace

ClassInfo& ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
    auto& slot = registry()[info->name];
    // Adding a name again destroys the earlier description, and pointers to it from find() or
    // all() then dangle. Otherwise they stay valid as the map grows, because each description has
    // its own allocation.
    slot = std::move(info);
    return *slot;
}

const ClassInfo* ClassRegistry::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second.get();
}

std::vector<const ClassInfo*> ClassRegistry::all() {
    std::vector<const ClassInfo*> out;
    // The map is ordered by key, so the result is sorted by class name whatever the order of
    // registration.
    for (auto& [_, info] : registry()) out.push_back(info.get());
    return out;
}

void ClassRegistry::resetAllStatics() {
    for (auto& [_, info] : registry())
        if (info->resetStatics) info->resetStatics();
}

namespace refl {

FieldValue toValue(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g,%g,%g", v.x, v.y, v.z);
    return {FieldValue::Kind::Vec3, 0, 0, buf};
}

// A null `o` has two meanings that `wasSet` separates: a reference whose target has died shows
// "destroyed", one that was never set shows "null".
FieldValue objectValue(const Object* o, bool wasSet) {
    if (o) return {FieldValue::Kind::Object, 1, 0, o->describe()};
    return {FieldValue::Kind::Object, 0, 0, wasSet ? "destroyed" : "null"};
}

bool fromString(const std::string& s, bool& out) {
    if (s == "true" || s == "1") return out = true, true;
    if (s == "false" || s == "0") return out = false, true;
    return false;
}

bool fromString(const std::string& s, int& out) {
    // from_chars takes no leading space or plus sign and reports overflow through `ec`. The test
    // on `p` refuses trailing text, but "12abc" has by then put 12 in `out`, so callers should
    // ignore `out` on false.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && !s.empty();
}

// Finite numbers only: "nan", "inf" and numbers past the range are not values anyone means.
bool fromString(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // `end` must reach the terminator, which refuses "1.5x" as well as text with no number at all.
    if (!end || *end != '\0' || !std::isfinite(d)) return false;
    out = d;
    return true;
}

bool fromString(const std::string& s, float& out) {
    double d;
    // The range is checked before narrowing, since converting a double too large for a float is
    // undefined: 1e39 is a finite double but lies past the float limit of about 3.4e38.
    if (!fromString(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool fromString(const std::string& s, std::string& out) {
    out = s;
    return true;
}

bool fromString(const std::string& s, Color& out) { return Color::parse(s, out); }

}  // namespace refl
}  // namespace cb
