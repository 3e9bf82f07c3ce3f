#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace cb {

/// The game's persistent map from exact, case-sensitive keys to 32-bit ints, floats and
/// strings. A missing key, or a key stored with another type, reads as 0, 0.0 or "".
/// Writes are visible to the next read at once.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual std::string getString(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    /// Removes every key.
    virtual void wipe() = 0;

    /// Writes between these two calls belong together: a store that persists them keeps
    /// all of them or none. Reads see each write at once, as outside a batch. Batches nest.
    virtual void beginBatch() {}
    virtual void commitBatch() {}
    /// A batch for the life of a scope.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : store_(store) { store_.beginBatch(); }
        ~Batch() { store_.commitBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceStore& store_;
    };

    enum class Type { Missing, Int, Float, String };
    /// The type a key is stored with; for tools and the scenario runner, not for game code.
    virtual Type typeOf(std::string_view key) const = 0;
};

}  // namespace cb
