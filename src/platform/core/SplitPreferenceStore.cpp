/*
 * Takes ownership of the two stores, wipes them together, and copies chosen keys between stores by
 * asking each key's type first, then using that type's getter and setter.
 */
#include "platform/core/SplitPreferenceStore.h"

#include <string>

namespace cb {

SplitPreferenceStore::SplitPreferenceStore(std::unique_ptr<PreferenceStore> progress,
                                           std::unique_ptr<PreferenceStore> settings, Predicate isSetting)
    : progress_(std::move(progress)), settings_(std::move(settings)), isSetting_(std::move(isSetting)) {}

void SplitPreferenceStore::wipe() {
    progress_->wipe();
    settings_->wipe();
}

int SplitPreferenceStore::copyKeys(const PreferenceStore& from, PreferenceStore& to,
                                   const std::vector<std::string_view>& keys) {
    int copied = 0;
    for (std::string_view k : keys) {
        // A missing key takes `continue`, which skips the count below, while `break` only leaves
        // the switch. Three keys with one missing return 2, and `to` is not touched for the
        // missing one.
        switch (from.typeOf(k)) {
            case Type::Int: to.setInt(k, from.getInt(k)); break;
            case Type::Float: to.setFloat(k, from.getFloat(k)); break;
            case Type::String: to.setString(k, from.getString(k)); break;
            case Type::Missing: continue;
        }
        ++copied;
    }
    return copied;
}

}  // namespace cb
