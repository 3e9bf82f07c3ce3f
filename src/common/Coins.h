#pragma once
#include <cstdint>

namespace cb {

class PreferenceStore;

/// Coin arithmetic. Totals and rewards stay within the stored 32-bit range: a player near
/// the top keeps the maximum instead of wrapping round to a large debt.
namespace coins {

/// `a + b` held within the int32 range.
std::int32_t saturatingAdd(std::int64_t a, std::int64_t b);
/// `a * k` held within the int32 range.
std::int32_t saturatingMul(std::int64_t a, std::int64_t k);
/// Adds `amount` (negative to spend) to "TotalCash" and returns the new total.
std::int32_t add(PreferenceStore& prefs, std::int64_t amount);

}  // namespace coins
}  // namespace cb
