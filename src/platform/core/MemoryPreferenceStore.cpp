/*
 * Keeps preferences in a map of variants held in memory. The typed getters share one lookup that
 * turns a missing key or a differently typed value into the type's zero or empty value, so callers
 * who must tell these cases apart use typeOf.
 */
#include "platform/core/MemoryPreferenceStore.h"

namespace cb {

namespace {
template <class T>
T read(const std::map<std::string, MemoryPreferenceStore::Value, std::less<>>& values,
       std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return T{};
    // get_if gives null when the variant holds another type, so a stored int read as a float comes
    // back as 0 and is not converted.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T{};
}
}  // namespace

std::int32_t MemoryPreferenceStore::getInt(std::string_view key) const {
    return read<std::int32_t>(values_, key);
}
float MemoryPreferenceStore::getFloat(std::string_view key) const {
    return read<float>(values_, key);
}
std::string MemoryPreferenceStore::getString(std::string_view key) const {
    return read<std::string>(values_, key);
}
void MemoryPreferenceStore::setInt(std::string_view key, std::int32_t value) {
    // Replaces the old value together with its type: a key that held a string is an int from here
    // on.
    values_.insert_or_assign(std::string(key), value);
}
void MemoryPreferenceStore::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}
void MemoryPreferenceStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}
void MemoryPreferenceStore::wipe() { values_.clear(); }

PreferenceStore::Type MemoryPreferenceStore::typeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Type::Missing;
    // The indices follow the order of the alternatives in Value; reordering them there means
    // changing these cases too.
    switch (it->second.index()) {
        case 0: return Type::Int;
        case 1: return Type::Float;
        default: return Type::String;
    }
}

}  // namespace cb
