#pragma once
#include "content/city/LaneGraph.h"
#include "content/city/RoadGraph.h"
#include "platform/traffic/LaneNetwork.h"

namespace cb::fixtures {

/// A square of four 100 m roads: every lane leads round the loop.
inline LaneNetwork loopLanes() {
    city::RoadGraph g;
    const int a = g.addNode({0, 0}), b = g.addNode({100, 0}), c = g.addNode({100, 100}),
              d = g.addNode({0, 100});
    g.addEdge(a, b, 0), g.addEdge(b, c, 0), g.addEdge(c, d, 0), g.addEdge(d, a, 0);
    g.finalize();
    return LaneNetwork::fromLanes(city::LaneGraph(g).lanes());
}

/// A crossroads at the origin with four 100 m arms (node 0 the junction, 1 east, 2 north,
/// 3 west, 4 south; edge i joins the junction to node i + 1).
inline LaneNetwork crossLanes() {
    city::RoadGraph g;
    const int o = g.addNode({0, 0});
    const glm::vec2 arms[] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}};
    for (glm::vec2 p : arms) g.addEdge(o, g.addNode(p), 0);
    g.finalize();
    return LaneNetwork::fromLanes(city::LaneGraph(g).lanes());
}

/// Lane `from` continues through the junction onto `to`: the connector between them.
inline int connectorBetween(const LaneNetwork& n, int from, int to) {
    for (int c : n.lane(from).successors)
        for (int s : n.lane(c).successors)
            if (s == to) return c;
    return -1;
}

}  // namespace cb::fixtures
