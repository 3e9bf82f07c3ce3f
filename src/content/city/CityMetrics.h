#pragma once

namespace cb::city {

/// The fixed frame of the city plan, in metres. The river runs along x through the middle.
struct CityMetrics {
    static constexpr float kExtent = 400.0f;         // ground from -kExtent to +kExtent
    static constexpr float kWaterfrontZ = 40.0f;     // centre lines of the two bank roads
    static constexpr float kChannelHalf = 28.0f;     // quay walls at z = +-kChannelHalf
    static constexpr float kWaterLevel = -2.0f;
    static constexpr float kRiverBed = -5.0f;
    static constexpr float kGroundDepth = 6.0f;      // thickness of the ground colliders
    static constexpr float kBridgeHalfWidth = 9.0f;  // deck: road, pavements and railings
    static constexpr float kChunkSize = 100.0f;
    static constexpr int kChunksPerSide = 8;
};

}  // namespace cb::city
