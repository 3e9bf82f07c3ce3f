#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/PreferenceStore.h"

namespace cb {

/// One store to the game, kept in two: the keys `isSetting` names in the settings store,
/// every other key in the progress store. So settings live where a desktop keeps settings
/// and can be cleared without touching progress. A wipe clears both, as the game expects
/// of a wipe.
class SplitPreferenceStore : public PreferenceStore {
public:
    using Predicate = std::function<bool(std::string_view)>;

    SplitPreferenceStore(std::unique_ptr<PreferenceStore> progress, std::unique_ptr<PreferenceStore> settings,
                         Predicate isSetting);

    std::int32_t getInt(std::string_view key) const override { return of(key).getInt(key); }
    float getFloat(std::string_view key) const override { return of(key).getFloat(key); }
    std::string getString(std::string_view key) const override { return of(key).getString(key); }
    void setInt(std::string_view key, std::int32_t value) override { of(key).setInt(key, value); }
    void setFloat(std::string_view key, float value) override { of(key).setFloat(key, value); }
    void setString(std::string_view key, std::string_view value) override { of(key).setString(key, value); }
    void wipe() override;
    Type typeOf(std::string_view key) const override { return of(key).typeOf(key); }
    // Each file keeps its part of a batch whole.
    void beginBatch() override { progress_->beginBatch(), settings_->beginBatch(); }
    void commitBatch() override { progress_->commitBatch(), settings_->commitBatch(); }

    PreferenceStore& progress() { return *progress_; }
    PreferenceStore& settings() { return *settings_; }

    /// Copies each of `keys` that `from` holds into `to` with its type; for moving settings
    /// kept in an older, single store into their own.
    static int copyKeys(const PreferenceStore& from, PreferenceStore& to, const std::vector<std::string_view>& keys);

private:
    PreferenceStore& of(std::string_view key) const { return isSetting_(key) ? *settings_ : *progress_; }

    std::unique_ptr<PreferenceStore> progress_, settings_;
    Predicate isSetting_;
};

}  // namespace cb
