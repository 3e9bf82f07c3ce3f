/*
 * Builds the ground, the river with its quays and bridges, and the outer wall, with the river
 * running along x and centred on z = 0. build() first collects the x of each bridge road, because
 * the channel, bridge and railing steps place or leave out parts by that list. Meshes are cut into
 * pieces and filed in chunks by position, while land, river bed, decks and outer walls get a few
 * large colliders in the shared CityLayout.
 */
#include "content/city/WaterfrontBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityMetrics.h"
#include "content/city/Palette.h"

namespace cb::city {

namespace {
using M = CityMetrics;
const glm::vec3 kUp(0, 1, 0);
}  // namespace

void WaterfrontBuilder::build() {
    // One x stands for a whole bridge, so a bridge road must run straight along z. The list is
    // never cleared, so a second build() would add each bridge again.
    for (const RoadEdge& e : city_->roads.edges())
        if (e.bridge) bridgeX_.push_back(city_->roads.node(e.a).position.x);
    ground();
    channel();
    bridges();
    quayRailings();
    perimeter();
}

bool WaterfrontBuilder::underBridge(float x, float margin) const {
    return std::any_of(bridgeX_.begin(), bridgeX_.end(), [&](float b) { return std::abs(x - b) < M::kBridgeHalfWidth + margin; });
}

void WaterfrontBuilder::ground() {
    const float ext = M::kExtent, step = M::kChunkSize;
    for (float x = -ext; x < ext - 1.0f; x += step)
        for (float z = -ext; z < ext - 1.0f; z += step) {
            // Each cell, minus the river band.
            const float spans[2][2] = {{z, std::min(z + step, -M::kChannelHalf)}, {std::max(z, M::kChannelHalf), z + step}};
            // Spans that come out empty or reversed are skipped. If the channel's half-width were
            // 20, a cell from -50 to 50 would give -50 to -20 and 20 to 50, while a cell from 50
            // to 100 would give 50 to -20, dropped, and 50 to 100.
            for (const auto& sp : spans) {
                if (sp[1] - sp[0] < 0.01f) continue;
                const glm::vec3 a(x, 0, sp[0]), b(x + step, 0, sp[0]), c(x + step, 0, sp[1]), d(x, 0, sp[1]);
                chunks_->opaque({x + step * 0.5f, (sp[0] + sp[1]) * 0.5f}).quad(a, b, c, d, Palette::kGrass, kUp);
                dresser_->snowQuad(a, b, c, d, 0.005f);
            }
        }
    // Half the depth of the land on one bank. Each slab runs from the channel edge to the map edge
    // with its top at height 0, leaving the river open between them.
    const float landHalf = (ext - M::kChannelHalf) * 0.5f;
    for (float side : {-1.0f, 1.0f})
        city_->colliders.push_back({{0, -M::kGroundDepth * 0.5f, side * (M::kChannelHalf + landHalf)},
                                    {ext, M::kGroundDepth * 0.5f, landHalf}, 0.0f, ColliderKind::Ground});
    city_->colliders.push_back({{0, M::kRiverBed - 0.5f, 0}, {ext, 0.5f, M::kChannelHalf}, 0.0f, ColliderKind::Ground});
    // The water volume starts a little above the surface so a falling bus meets it at once.
    city_->waterVolumes.push_back({"water", {0, (M::kRiverBed + M::kWaterLevel + 0.4f) * 0.5f, 0},
                                   {ext, (M::kWaterLevel + 0.4f - M::kRiverBed) * 0.5f, M::kChannelHalf}, 0.0f});
}

void WaterfrontBuilder::channel() {
    const float ext = M::kExtent, h = M::kChannelHalf;
    for (float x = -ext; x < ext - 1.0f; x += 25.0f) {
        const float x1 = x + 25.0f;
        const glm::vec2 mid(x + 12.5f, 0);
        chunks_->water(mid).quad({x, M::kWaterLevel, -h}, {x1, M::kWaterLevel, -h}, {x1, M::kWaterLevel, h},
                                 {x, M::kWaterLevel, h}, Palette::kWater, kUp);
        MeshBuilder m = chunks_->opaque(mid);
        m.quad({x, M::kRiverBed, -h}, {x1, M::kRiverBed, -h}, {x1, M::kRiverBed, h}, {x, M::kRiverBed, h}, Palette::kRiverBed, kUp);
        for (float side : {-1.0f, 1.0f}) {
            const float z = side * h;
            m.quad({x, M::kRiverBed, z}, {x1, M::kRiverBed, z}, {x1, 0.02f, z}, {x, 0.02f, z}, Palette::kQuayStone,
                   {0, 0, -side});
            // Promenade between the pavement and the quay edge.
            const float zi = side * (M::kWaterfrontZ - RoadGraph::kHalfWidth - RoadGraph::kPavementWidth);
            // Midpoint and both ends are tested; if any of them lies under a deck, the slice loses
            // its whole promenade on both banks.
            if (!underBridge(x + 12.5f, 0.0f) && !underBridge(x, 0.0f) && !underBridge(x1, 0.0f)) {
                m.quad({x, 0.02f, z}, {x1, 0.02f, z}, {x1, 0.02f, zi}, {x, 0.02f, zi}, Palette::kPlaza, kUp);
                dresser_->snowQuad({x, 0.02f, z}, {x1, 0.02f, z}, {x1, 0.02f, zi}, {x, 0.02f, zi});
            }
        }
    }
}

void WaterfrontBuilder::bridges() {
    const float h = M::kChannelHalf, w = M::kBridgeHalfWidth;
    for (float bx : bridgeX_) {
        // Sections are always 28 m long, so the deck ends flush with the far quay only while the
        // channel's full width is a multiple of 28. The deck's top is at height 0, just under the
        // asphalt that StreetBuilder lays.
        for (float z0 = -h; z0 < h - 1.0f; z0 += 28.0f) {
            MeshBuilder m = chunks_->opaque({bx, z0 + 14.0f});
            m.box({bx, -0.6f, z0 + 14.0f}, {w, 0.6f, 14.0f}, 0.0f, Palette::kBridge, 0, true);
            for (float side : {-1.0f, 1.0f}) {
                m.box({bx + side * (w - 0.2f), 0.75f, z0 + 14.0f}, {0.2f, 0.6f, 14.0f}, 0.0f, Palette::kBridge);
                dresser_->snowQuad({bx + side * (w - 0.4f), 1.35f, z0}, {bx + side * w, 1.35f, z0},
                                   {bx + side * w, 1.35f, z0 + 28.0f}, {bx + side * (w - 0.4f), 1.35f, z0 + 28.0f}, 0.02f);
            }
        }
        MeshBuilder m = chunks_->opaque({bx, 0});
        // Piers fill the height from the river bed to the deck's underside at -1.2. With a bed at
        // -6 the centre would be -3.6 and the half-height 2.4.
        for (float pz : {-10.0f, 10.0f}) m.box({bx, (M::kRiverBed - 1.2f) * 0.5f, pz}, {w - 2.0f, (-1.2f - M::kRiverBed) * 0.5f, 1.2f}, 0.0f, Palette::kQuayStone);
        // The land slabs stop at the channel edges, so this box is what carries vehicles across.
        city_->colliders.push_back({{bx, -0.6f, 0}, {w, 0.6f, h}, 0.0f, ColliderKind::Ground});
        for (float side : {-1.0f, 1.0f})
            city_->colliders.push_back({{bx + side * (w - 0.2f), 0.75f, 0}, {0.2f, 0.6f, h}, 0.0f, ColliderKind::BridgeSide});
    }
}

void WaterfrontBuilder::quayRailings() {
    const float ext = M::kExtent, seg = 20.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (M::kChannelHalf + 0.3f);
        int openRun = 0;
        for (float x = -ext + 10.0f; x < ext - 10.0f - 1.0f; x += seg) {
            const float x1 = x + seg, mid = x + seg * 0.5f;
            // Skipping a bridge leaves openRun as it was, so the limit of two open stretches in a
            // row also counts across a bridge.
            if (underBridge(x, 0.5f) || underBridge(x1, 0.5f) || underBridge(mid, 0.5f)) continue;
            // About one stretch in four is left open, never more than two in a row.
            const bool open = openRun < 2 && std::abs(mid) < 330.0f && rng_->chance(0.27f);
            openRun = open ? openRun + 1 : 0;
            MeshBuilder m = chunks_->opaque({mid, z});
            if (open) {
                // The recorded edge is the quay line itself, 0.3 m nearer the river than the
                // railing line.
                city_->openEdges.push_back({{x, side * M::kChannelHalf}, {x1, side * M::kChannelHalf}});
                m.quad({x, 0.04f, z - 0.25f}, {x1, 0.04f, z - 0.25f}, {x1, 0.04f, z + 0.25f}, {x, 0.04f, z + 0.25f},
                       Palette::kWarning, kUp);
                continue;
            }
            m.box({mid, 1.0f, z}, {seg * 0.5f, 0.05f, 0.05f}, 0.0f, Palette::kRailing);
            m.box({mid, 0.5f, z}, {seg * 0.5f, 0.04f, 0.04f}, 0.0f, Palette::kRailing);
            // Posts stand at 2.5, 7.5, 12.5 and 17.5 m of each 20 m stretch, so the 5 m spacing
            // carries on evenly into the next one.
            for (float px = x + 2.5f; px < x1; px += 5.0f) m.box({px, 0.52f, z}, {0.05f, 0.52f, 0.05f}, 0.0f, Palette::kRailing);
            city_->colliders.push_back({{mid, 0.55f, z}, {seg * 0.5f, 0.55f, 0.1f}, 0.0f, ColliderKind::Railing});
        }
    }
}

void WaterfrontBuilder::perimeter() {
    const float e = M::kExtent - 5.0f;
    for (int wall = 0; wall < 4; ++wall) {
        const bool alongX = wall < 2;
        const float fixed = (wall % 2 == 0 ? -e : e);
        for (float t = -M::kExtent; t < M::kExtent - 1.0f; t += 100.0f) {
            // The wall is drawn in 100 m pieces so each lands in a chunk near it, but a whole side
            // shares one collider. It spans heights -5.6 to 1.6.
            const glm::vec3 c = alongX ? glm::vec3(t + 50.0f, -2.0f, fixed) : glm::vec3(fixed, -2.0f, t + 50.0f);
            const glm::vec3 half = alongX ? glm::vec3(50.0f, 3.6f, 0.6f) : glm::vec3(0.6f, 3.6f, 50.0f);
            chunks_->opaque({c.x, c.z}).box(c, half, 0.0f, Palette::kWall);
        }
        const glm::vec3 c = alongX ? glm::vec3(0, -2.0f, fixed) : glm::vec3(fixed, -2.0f, 0);
        const glm::vec3 half = alongX ? glm::vec3(M::kExtent, 3.6f, 0.6f) : glm::vec3(0.6f, 3.6f, M::kExtent);
        city_->colliders.push_back({c, half, 0.0f, ColliderKind::Wall});
    }
}

}  // namespace cb::city
