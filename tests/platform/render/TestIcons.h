/*
 * Builds a set of six icons from simple shape functions and hands out the same set on each call.
 * An icon is a function of a point, with shapes kept within -1 to 1 on both axes.
 */
#pragma once
// A few plain icons for the render tests: the platform has none of its own, a game brings them.
#include "platform/render/IconSet.h"
#include "platform/render/IconShapes.h"

namespace cb::test {

inline const IconSet& testIcons() {
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid across tests.
    static const IconSet set = [] {
        namespace is = iconShapes;
        using glm::vec2;
        IconSet s;
        s.add({"coin"}, [](vec2 p) { return is::cut(is::circle(p, {0, 0}, 0.82f), is::ring(p, {0, 0}, 0.6f, 0.05f)); });
        s.add({"star"}, [](vec2 p) { return is::star(p, {0, -0.05f}, 0.88f, 0.38f); });
        s.add({"pause"}, [](vec2 p) {
            return is::unite(is::box(p, {-0.33f, 0}, {0.17f, 0.62f}, 0.06f), is::box(p, {0.33f, 0}, {0.17f, 0.62f}, 0.06f));
        });
        s.add({"arrow-right"}, [](vec2 p) {
            return is::unite(is::segment(p, {0.3f, 0}, {-0.25f, 0.6f}, 0.15f), is::segment(p, {0.3f, 0}, {-0.25f, -0.6f}, 0.15f));
        });
        s.add({"wheel"}, [](vec2 p) { return is::unite(is::ring(p, {0, 0}, 0.74f, 0.12f), is::circle(p, {0, 0}, 0.22f)); });
        s.add({"pedal"}, [](vec2 p) { return is::box(p, {0, 0}, {0.34f, 0.8f}, 0.14f); });
        return s;
    }();
    return set;
}

}  // namespace cb::test
