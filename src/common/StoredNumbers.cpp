/*
 * Stands between the preference store and code that indexes by a stored number. Each fallback in
 * the header lies within its own range, so a mended value passes the next read without another log
 * line.
 */
#include "common/StoredNumbers.h"

#include <string>

#include "platform/core/World.h"

namespace cb::stored {

int read(World& world, const Range& range) {
    PreferenceStore& prefs = world.prefs();
    const int v = prefs.getInt(range.key);
    // Both ends are inclusive: level 39 passes, 40 becomes 0.
    if (v >= range.lo && v <= range.hi) return v;
    world.log().info("Stored " + std::string(range.key) + " " + std::to_string(v) + " is outside " +
                     std::to_string(range.lo) + " to " + std::to_string(range.hi) + "; using " +
                     std::to_string(range.fallback));
    prefs.setInt(range.key, range.fallback);
    return range.fallback;
}

}  // namespace cb::stored
