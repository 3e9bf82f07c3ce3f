/*
 * Compile-time colours with 0 to 255 per channel, used without creating a Palette. MeshBuilder
 * copies them into each vertex it makes with alpha 255, so changing a value here recolours
 * whatever is built with it.
 */
#pragma once
#include "content/city/MeshBuilder.h"

namespace cb::city {

/// Muted colours shared by the builders, so the city reads as one place.
struct Palette {
    static constexpr Rgb kAsphalt{74, 76, 82};
    static constexpr Rgb kMarking{226, 222, 206};
    static constexpr Rgb kStopMarking{214, 178, 58};
    static constexpr Rgb kPavement{178, 174, 166};
    static constexpr Rgb kKerb{148, 146, 140};
    static constexpr Rgb kGrass{112, 148, 92};
    static constexpr Rgb kPlaza{196, 188, 170};
    static constexpr Rgb kGravel{190, 178, 150};
    static constexpr Rgb kQuayStone{150, 142, 128};
    static constexpr Rgb kRiverBed{88, 84, 70};
    static constexpr Rgb kWater{60, 108, 128};
    static constexpr Rgb kRailing{70, 78, 86};
    static constexpr Rgb kWarning{222, 186, 48};
    static constexpr Rgb kBridge{160, 150, 138};
    static constexpr Rgb kTrunk{104, 78, 56};
    static constexpr Rgb kLampPost{64, 68, 74};
    static constexpr Rgb kLampHead{250, 236, 190};
    static constexpr Rgb kSign{44, 92, 160};
    static constexpr Rgb kWindow{70, 86, 104};
    // A colour carries no glow of its own: Rgb has no emissive part, so a face that should shine
    // needs MeshBuilder's separate emissive argument.
    static constexpr Rgb kLitWindow{246, 214, 140};
    static constexpr Rgb kSnow{236, 240, 244};
    static constexpr Rgb kWall{150, 140, 126};
};

}  // namespace cb::city
