/*
 * Fills a city's road graph and street names from a fixed 7 by 8 grid of junctions shaken by
 * random offsets. Junctions are added first because roads refer to them by index. Then the bridge
 * columns and the inner roads to drop are drawn, the names are stored in the order the roads'
 * street indices rely on, and the roads go in last. All draws come from the one CityRandom passed
 * in, so an added or moved draw changes what follows it.
 */
#include "content/city/RoadNetworkBuilder.h"

#include <algorithm>
#include <array>

#include "content/city/CityMetrics.h"
#include "content/city/StreetNames.h"

namespace cb::city {

namespace {
constexpr int kCols = 7, kRows = 8;
constexpr int kSouthBank = 3, kNorthBank = 4;  // rows of the two bank roads
// Shifts of up to 9 m per column and 7 m per junction come on top. The tightest pair, 0 and 112,
// still keeps 112 - 18 - 14 = 80 m, which leaves 48 m of straight lane after the two 16 m
// setbacks.
constexpr std::array<float, kCols> kColX = {-340, -232, -118, 0, 112, 228, 340};
constexpr std::array<float, kRows> kRowZ = {-340, -232, -130, -CityMetrics::kWaterfrontZ, CityMetrics::kWaterfrontZ,
                                            132, 236, 340};
}  // namespace

void RoadNetworkBuilder::build(CityLayout& city, CityRandom& rng) {
    RoadGraph& g = city.roads;
    auto ring = [](int i, int j) { return i == 0 || i == kCols - 1 || j == 0 || j == kRows - 1; };
    auto bank = [](int j) { return j == kSouthBank || j == kNorthBank; };

    std::array<float, kCols> colX = kColX;
    std::array<float, kRows> rowZ = kRowZ;
    for (int i = 1; i < kCols - 1; ++i) colX[static_cast<std::size_t>(i)] += rng.uniform(-9.0f, 9.0f);
    for (int j = 1; j < kRows - 1; ++j)
        if (!bank(j)) rowZ[static_cast<std::size_t>(j)] += rng.uniform(-8.0f, 8.0f);

    std::array<std::array<int, kRows>, kCols> id{};
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kCols; ++i) {
            glm::vec2 p(colX[static_cast<std::size_t>(i)], rowZ[static_cast<std::size_t>(j)]);
            // Inner junctions wander a little so the grid does not look ruled; the ring and the
            // bank roads stay straight (the quay and the bridges are straight).
            if (!bank(j)) {
                // A ring junction slides only along its own side of the ring, so the outer roads
                // stay straight.
                const bool ringRow = j == 0 || j == kRows - 1, ringCol = i == 0 || i == kCols - 1;
                if (!ringCol) p.x += rng.uniform(-7.0f, 7.0f);
                if (!ringRow) p.y += rng.uniform(-7.0f, 7.0f);
                if (ringRow && ringCol) p = {colX[static_cast<std::size_t>(i)], rowZ[static_cast<std::size_t>(j)]};
            }
            id[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = g.addNode(p);
        }

    static const std::vector<std::vector<int>> kBridgePatterns = {{1, 3, 5}, {1, 3, 5}, {2, 4}, {1, 4}, {2, 5}};
    // The upper bound of range has to be exclusive here and in the shuffle below, since index 5
    // would lie past the end.
    const std::vector<int>& bridgeCols = kBridgePatterns[static_cast<std::size_t>(rng.range(0, 5))];

    // Inner roads to leave out: both ends must keep three roads, and no two share a junction.
    struct Cand {
        int i0, j0, i1, j1;
    };
    std::vector<Cand> cands;
    // Such a junction has four roads, so it can lose one and keep three. A bank junction without a
    // bridge has only three to start with and must not lose any.
    auto innerFour = [&](int i, int j) { return !ring(i, j) && !bank(j); };
    for (int j = 1; j < kRows - 1; ++j)
        for (int i = 1; i < kCols - 1; ++i) {
            if (i + 1 < kCols - 1 && innerFour(i, j) && innerFour(i + 1, j)) cands.push_back({i, j, i + 1, j});
            if (j + 1 < kRows - 1 && innerFour(i, j) && innerFour(i, j + 1)) cands.push_back({i, j, i, j + 1});
        }
    // Without the shuffle the greedy pick below would take its roads from the first rows.
    for (std::size_t k = cands.size(); k > 1; --k) std::swap(cands[k - 1], cands[static_cast<std::size_t>(rng.range(0, static_cast<int>(k)))]);
    std::vector<Cand> removed;
    std::vector<std::pair<int, int>> touched;
    for (const Cand& c : cands) {
        if (removed.size() >= 4) break;
        // Compares both ends with both ends of earlier picks, so a junction loses one road at
        // most.
        const bool clash = std::any_of(touched.begin(), touched.end(), [&](auto t) {
            return (t.first == c.i0 && t.second == c.j0) || (t.first == c.i1 && t.second == c.j1) ||
                   (t.first == c.i0 && t.second == c.j1) || (t.first == c.i1 && t.second == c.j0);
        });
        if (clash) continue;
        removed.push_back(c);
        touched.push_back({c.i0, c.j0});
        touched.push_back({c.i1, c.j1});
    }
    // Matches the ends in order: the lower index must come first, as it does in the candidates and
    // in the loops below.
    auto isRemoved = [&](int i0, int j0, int i1, int j1) {
        return std::any_of(removed.begin(), removed.end(),
                           [&](const Cand& c) { return c.i0 == i0 && c.j0 == j0 && c.i1 == i1 && c.j1 == j1; });
    };

    // Streets: one name per row and per column, the bank roads and the bridges named apart.
    const auto names = StreetNames::pick(rng, kRows + kCols);
    const auto bridgeNames = StreetNames::bridges(rng, bridgeCols.size());
    city.streetNames.clear();
    // Street indices follow the order of these pushes: 0 to 7 for rows, 8 to 14 for columns,
    // bridges from 15. The roads below store them, so the order must not change.
    for (int j = 0; j < kRows; ++j)
        city.streetNames.push_back(j == kSouthBank   ? "Harbour Road"
                                   : j == kNorthBank ? "Riverside Drive"
                                                     : names[static_cast<std::size_t>(j)]);
    for (int i = 0; i < kCols; ++i) city.streetNames.push_back(names[static_cast<std::size_t>(kRows + i)]);
    const int firstBridge = static_cast<int>(city.streetNames.size());
    city.streetNames.insert(city.streetNames.end(), bridgeNames.begin(), bridgeNames.end());

    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i + 1 < kCols; ++i)
            if (!isRemoved(i, j, i + 1, j))
                g.addEdge(id[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)],
                          id[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(j)], j, false, bank(j));
    for (int i = 0; i < kCols; ++i)
        for (int j = 0; j + 1 < kRows; ++j) {
            const int a = id[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const int b = id[static_cast<std::size_t>(i)][static_cast<std::size_t>(j + 1)];
            // Between the banks a column continues only where it has a bridge. With bridge columns
            // {2, 4}, column 4 is entry 1 and gets street 15 + 1 = 16.
            if (j == kSouthBank) {
                const auto it = std::find(bridgeCols.begin(), bridgeCols.end(), i);
                if (it != bridgeCols.end()) g.addEdge(a, b, firstBridge + static_cast<int>(it - bridgeCols.begin()), true);
                continue;
            }
            if (!isRemoved(i, j, i, j + 1)) g.addEdge(a, b, kRows + i);
        }
    // Has to follow the last addEdge, as the junction order and the blocks are worked out from the
    // finished set of roads.
    g.finalize();
}

}  // namespace cb::city
