#pragma once
#include <map>
#include <variant>

#include "platform/core/PreferenceStore.h"

namespace cb {

/// A store that lives only as long as the process; for tests and as the fallback when no
/// file can be used.
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    std::int32_t getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void wipe() override;
    Type typeOf(std::string_view key) const override;

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    void load(std::map<std::string, Value, std::less<>> values) { values_ = std::move(values); }

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace cb
