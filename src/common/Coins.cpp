/*
 * Sums and products are worked out in 64 bits and clamped before and after, and add() is a read, a
 * saturating sum and a write back to the store.
 */
#include "common/Coins.h"

#include <algorithm>
#include <limits>

#include "common/PrefKeys.h"
#include "platform/core/PreferenceStore.h"

namespace cb::coins {

namespace {
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

std::int64_t clamp32(std::int64_t v) { return std::clamp(v, kMin, kMax); }
}  // namespace

// Each operand is held to int32 first, so the int64 result cannot overflow.
std::int32_t saturatingAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(clamp32(clamp32(a) + clamp32(b)));
}

// Two int32 factors give at most 2^62 in size, which int64 holds, so the outer clamp sees the true
// product: 100000 * 100000 returns 2147483647.
std::int32_t saturatingMul(std::int64_t a, std::int64_t k) {
    return static_cast<std::int32_t>(clamp32(clamp32(a) * clamp32(k)));
}

std::int32_t add(PreferenceStore& prefs, std::int64_t amount) {
    const std::int32_t total = saturatingAdd(prefs.getInt(keys::TotalCash), amount);
    prefs.setInt(keys::TotalCash, total);
    return total;
}

}  // namespace cb::coins
