#pragma once
#include "content/models/BusRatings.h"
#include "platform/drive/BusTuning.h"

namespace cb::models {

/// The four buses of the garage, from the free one to the dearest.
inline constexpr int kBusCount = 4;

/// How bus 0..3 drives (clamped): each dearer bus is quicker, pulls and brakes harder and
/// grips better than the one before.
BusTuning busTuning(int busNumber);
/// The garage's three bars for a bus, worked out from its tuning on scales shared by all.
BusRatings garageRatings(const BusTuning& tuning);

}  // namespace cb::models
