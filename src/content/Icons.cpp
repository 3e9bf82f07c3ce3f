/*
 * Draws the interface icons as signed distance functions: each takes a point in a cell of roughly
 * -1 to 1 with y up, and returns a value that is negative inside the shape. Simple shapes are
 * joined with unite, hollowed with cut and limited with meet, so the order of the steps matters
 * wherever a later piece would fill an earlier hole. At the end icons() gathers the drawings under
 * their names in one set.
 */
#include "content/Icons.h"

#include "platform/render/IconShapes.h"

namespace cb::content {

namespace {

using glm::vec2;
using namespace iconShapes;

float pause(vec2 p) {
    return unite(box(p, {-0.33f, 0}, {0.17f, 0.62f}, 0.06f),
                 box(p, {0.33f, 0}, {0.17f, 0.62f}, 0.06f));
}

float play(vec2 p) {
    // Taking 0.05 off a distance moves the outline out by that much and rounds the corners.
    return polygon(p, {{-0.45f, 0.7f}, {-0.45f, -0.7f}, {0.7f, 0.0f}}) - 0.05f;
}

float settings(vec2 p) {
    float d = circle(p, {0, 0}, 0.6f);
    // Four bars through the centre, each turned 45 degrees further, make eight teeth, since both
    // ends of a bar reach past the 0.6 disc.
    for (int i = 0; i < 4; ++i)
        d = unite(d, box(p, {0, 0}, {0.17f, 0.86f}, 0.05f, float(i) * kPi / 4.0f));
    // The hole comes last because the bars cross the centre and would fill it again.
    return cut(d, circle(p, {0, 0}, 0.27f));
}

float home(vec2 p) {
    float roof = polygon(p, {{-0.85f, 0.05f}, {0.0f, 0.8f}, {0.85f, 0.05f}});
    float body = box(p, {0, -0.35f}, {0.55f, 0.45f});
    float d = unite(roof, body);
    d = unite(d, box(p, {0.45f, 0.55f}, {0.1f, 0.2f}));  // chimney
    // The door spans y from -0.8 to -0.2, so its foot is level with the foot of the wall.
    return cut(d, box(p, {0, -0.5f}, {0.16f, 0.3f}, 0.04f));
}

float back(vec2 p) {
    return unite(segment(p, {-0.6f, 0}, {0.7f, 0}, 0.11f),
                 unite(segment(p, {-0.6f, 0}, {-0.1f, 0.5f}, 0.11f),
                       segment(p, {-0.6f, 0}, {-0.1f, -0.5f}, 0.11f)));
}

float arrowLeft(vec2 p) {
    return unite(segment(p, {-0.3f, 0}, {0.25f, 0.6f}, 0.15f),
                 segment(p, {-0.3f, 0}, {0.25f, -0.6f}, 0.15f));
}

float arrowRight(vec2 p) {
    return unite(segment(p, {0.3f, 0}, {-0.25f, 0.6f}, 0.15f),
                 segment(p, {0.3f, 0}, {-0.25f, -0.6f}, 0.15f));
}

float steeringWheel(vec2 p) {
    float d = ring(p, {0, 0}, 0.74f, 0.12f);
    d = unite(d, circle(p, {0, 0}, 0.22f));
    // The spokes run from the centre to about 0.7, into the band of the rim at 0.74, so hub,
    // spokes and rim join without a seam.
    d = unite(d, segment(p, {0, 0}, {-0.7f, 0.1f}, 0.09f));
    d = unite(d, segment(p, {0, 0}, {0.7f, 0.1f}, 0.09f));
    d = unite(d, segment(p, {0, 0}, {0, -0.7f}, 0.09f));
    return d;
}

float accelerator(vec2 p) {
    float d = box(p, {0, 0}, {0.34f, 0.8f}, 0.14f);
    // The grooves lie at y = 0.45, 0.15, -0.15 and -0.45, evenly about the middle of the pedal.
    for (int i = 0; i < 4; ++i)
        d = cut(d, box(p, {0, 0.45f - float(i) * 0.3f}, {0.2f, 0.045f}, 0.03f));
    return d;
}

float brake(vec2 p) {
    float d = box(p, {0, 0}, {0.75f, 0.45f}, 0.14f);
    for (int i = 0; i < 3; ++i)
        d = cut(d, box(p, {0, 0.22f - float(i) * 0.22f}, {0.55f, 0.045f}, 0.03f));
    return d;
}

float horn(vec2 p) {
    float d = box(p, {-0.7f, 0}, {0.1f, 0.16f}, 0.03f);
    d = unite(d, polygon(p, {{-0.62f, 0.13f}, {0.05f, 0.5f}, {0.05f, -0.5f},
                             {-0.62f, -0.13f}}));
    // Two sound arcs in a narrow sector to the right of the bell.
    vec2 q = p - vec2(-0.1f, 0.0f);
    // The angle term is negative within 0.6 radians, about 34 degrees, of the x axis. Multiplying
    // by the distance from the arcs' centre turns the angle into a length, so the value can be
    // combined with the other distances.
    float sector = (std::abs(std::atan2(q.y, q.x)) - 0.6f) * glm::length(q);
    float waves = unite(ring(p, {-0.1f, 0}, 0.42f, 0.06f), ring(p, {-0.1f, 0}, 0.72f, 0.06f));
    return unite(d, meet(waves, sector));
}

// The half disc comes from meeting a circle with p.x - 0.2, which is negative to the left of x =
// 0.2.
float headlight(vec2 p) {
    // A lamp facing left with beams; the lamp is a half disc joined to a box.
    float lamp = unite(meet(circle(p, {0.2f, 0}, 0.5f), p.x - 0.2f),
                       box(p, {0.05f, 0}, {0.15f, 0.5f}));
    lamp = unite(lamp, box(p, {-0.05f, 0}, {0.08f, 0.5f}));
    // A huge distance stands for an empty shape, so the first beam simply replaces it.
    float beams = 1e9f;
    for (int i = 0; i < 4; ++i) {
        // The right ends lie at y = 0.4, 0.13, -0.14 and -0.41, and each left end is 0.12 lower,
        // so the beams slant downwards.
        float y = 0.4f - float(i) * 0.27f;
        beams = unite(beams, segment(p, {-0.85f, y - 0.12f}, {-0.3f, y}, 0.065f));
    }
    return unite(lamp, beams);
}

float indicator(vec2 p, bool right) {
    // The arrow is drawn pointing left; negating x of the sampled point mirrors it, so both sides
    // share one shape.
    if (right) p.x = -p.x;
    return unite(polygon(p, {{-0.85f, 0}, {-0.1f, 0.65f}, {-0.1f, -0.65f}}),
                 box(p, {0.3f, 0}, {0.45f, 0.24f}, 0.04f));
}

float radio(vec2 p, bool off) {
    // A set with its speaker, two dial marks and an aerial; switched off, struck through.
    float d = box(p, {0, -0.22f}, {0.82f, 0.5f}, 0.12f);
    d = cut(d, ring(p, {-0.36f, -0.22f}, 0.24f, 0.07f));
    d = cut(d, box(p, {0.4f, -0.07f}, {0.24f, 0.06f}, 0.03f));
    d = cut(d, box(p, {0.4f, -0.37f}, {0.24f, 0.06f}, 0.03f));
    d = unite(d, segment(p, {-0.45f, 0.28f}, {0.5f, 0.85f}, 0.06f));
    if (off) {
        // A stroke of radius 0.17 is cut away before the slash of radius 0.08 is drawn, which
        // leaves a gap of about 0.09 on either side of it. In the other order the cut would erase
        // the slash.
        d = cut(d, segment(p, {-0.9f, 0.9f}, {0.9f, -0.9f}, 0.17f));
        d = unite(d, segment(p, {-0.85f, 0.85f}, {0.85f, -0.85f}, 0.08f));
    }
    return d;
}

float music(vec2 p) {
    // A note head is a tilted ellipse: x is scaled by 0.75 before the length is taken, so the half
    // axes are 0.17 / 0.75, about 0.23, and 0.17.
    auto head = [&](vec2 c) {
        vec2 q = rotate(p - c, 0.45f);
        q.x *= 0.75f;
        return glm::length(q) - 0.17f;
    };
    // The right head, stem and beam end each sit 0.12 higher than the left ones, so they have to
    // be moved together.
    float d = unite(head({-0.42f, -0.5f}), head({0.45f, -0.38f}));
    d = unite(d, box(p, {-0.27f, 0.1f}, {0.05f, 0.6f}));
    d = unite(d, box(p, {0.6f, 0.22f}, {0.05f, 0.6f}));
    d = unite(d, polygon(p, {{-0.32f, 0.72f}, {0.65f, 0.84f}, {0.65f, 0.6f},
                             {-0.32f, 0.48f}}));
    return d;
}

float coin(vec2 p) {
    float d = cut(circle(p, {0, 0}, 0.82f), ring(p, {0, 0}, 0.62f, 0.045f));
    return cut(d, star(p, {0, -0.02f}, 0.36f, 0.15f));
}

float lock(vec2 p) {
    float body = box(p, {0, -0.3f}, {0.6f, 0.46f}, 0.1f);
    // The term -p.y + 0.25 is negative above y = 0.25 and keeps the upper half of the ring. The
    // two boxes below carry its ends down to y = 0.05, past the top of the body at 0.16.
    float shackle = meet(ring(p, {0, 0.25f}, 0.36f, 0.1f), -p.y + 0.25f);
    shackle = unite(shackle, box(p, {-0.36f, 0.17f}, {0.1f, 0.12f}));
    shackle = unite(shackle, box(p, {0.36f, 0.17f}, {0.1f, 0.12f}));
    float hole = unite(circle(p, {0, -0.22f}, 0.12f), box(p, {0, -0.42f}, {0.05f, 0.16f}));
    return cut(unite(body, shackle), hole);
}

float starIcon(vec2 p) {
    return star(p, {0, -0.05f}, 0.88f, 0.38f) - 0.03f;
}

float fuelPump(vec2 p) {
    float body = box(p, {-0.22f, -0.05f}, {0.4f, 0.72f}, 0.08f);
    body = cut(body, box(p, {-0.22f, 0.35f}, {0.25f, 0.18f}, 0.04f));
    body = unite(body, box(p, {-0.22f, -0.8f}, {0.52f, 0.08f}));
    // Each stretch of hose starts where the one before it ends, except the last, which branches up
    // from the corner at (0.45, 0.3). Moving that corner means changing three calls.
    float hose = segment(p, {0.18f, 0.3f}, {0.45f, 0.3f}, 0.06f);
    hose = unite(hose, segment(p, {0.45f, 0.3f}, {0.62f, 0.1f}, 0.06f));
    hose = unite(hose, segment(p, {0.62f, 0.1f}, {0.62f, -0.45f}, 0.06f));
    hose = unite(hose, segment(p, {0.62f, -0.45f}, {0.4f, -0.45f}, 0.06f));
    hose = unite(hose, segment(p, {0.45f, 0.3f}, {0.48f, 0.62f}, 0.06f));
    return unite(body, hose);
}

float camera(vec2 p) {
    float d = box(p, {0, -0.1f}, {0.85f, 0.55f}, 0.14f);
    d = unite(d, box(p, {-0.1f, 0.5f}, {0.3f, 0.15f}, 0.06f));
    d = cut(d, ring(p, {0, -0.12f}, 0.32f, 0.08f));
    d = cut(d, circle(p, {0.6f, 0.28f}, 0.07f));
    return d;
}

float close(vec2 p) {
    return unite(segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                 segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
}

float check(vec2 p) {
    return unite(segment(p, {-0.65f, 0.0f}, {-0.2f, -0.45f}, 0.13f),
                 segment(p, {-0.2f, -0.45f}, {0.7f, 0.5f}, 0.13f));
}

float trophy(vec2 p) {
    // The term p.y - 0.35 keeps the lower half of the disc, and the box continues it up to y = 0.8
    // at the same half width of 0.5.
    float cup = unite(meet(circle(p, {0, 0.35f}, 0.5f), p.y - 0.35f),
                      box(p, {0, 0.575f}, {0.5f, 0.225f}));
    float handles = unite(ring(p, {-0.5f, 0.5f}, 0.2f, 0.06f),
                          ring(p, {0.5f, 0.5f}, 0.2f, 0.06f));
    // The term 0.5 - |p.x| is negative beyond 0.5 on either side, so just the outer half of each
    // ring stays as a handle.
    handles = meet(handles, 0.5f - std::abs(p.x));
    float stem = box(p, {0, -0.3f}, {0.09f, 0.22f});
    float base = box(p, {0, -0.68f}, {0.4f, 0.12f}, 0.04f);
    return unite(unite(cup, handles), unite(stem, base));
}

float bus(vec2 p) {
    float body = box(p, {0, 0.05f}, {0.88f, 0.45f}, 0.12f);
    // The windows are centred at x = -0.6, -0.24, 0.12 and 0.48; the last ends at 0.61, short of
    // the windscreen, which starts at 0.68.
    for (int i = 0; i < 4; ++i)
        body = cut(body, box(p, {-0.6f + float(i) * 0.36f, 0.2f}, {0.13f, 0.14f}, 0.03f));
    body = cut(body, box(p, {0.76f, 0.12f}, {0.08f, 0.22f}, 0.02f));  // windscreen
    // The arches have radius 0.24 and the wheels 0.17, so a gap of 0.07 is left around each wheel.
    // The wheels are united after the cuts, or the arches would remove them.
    body = cut(body, circle(p, {-0.5f, -0.42f}, 0.24f));
    body = cut(body, circle(p, {0.5f, -0.42f}, 0.24f));
    float wheels = unite(circle(p, {-0.5f, -0.42f}, 0.17f), circle(p, {0.5f, -0.42f}, 0.17f));
    return unite(body, wheels);
}

float video(vec2 p) {
    float d = box(p, {0, 0}, {0.85f, 0.6f}, 0.18f);
    return cut(d, polygon(p, {{-0.22f, 0.32f}, {-0.22f, -0.32f}, {0.35f, 0.0f}}));
}

float plus(vec2 p) {
    return unite(box(p, {0, 0}, {0.7f, 0.14f}, 0.05f), box(p, {0, 0}, {0.14f, 0.7f}, 0.05f));
}

float hand(vec2 p) {
    // A hand pointing down at what is to be pressed, drawn pointing up and flipped.
    p.y = -p.y;
    const float gap = 0.05f;
    float d = box(p, {0.1f, -0.3f}, {0.44f, 0.33f}, 0.2f);  // palm
    // Each finger is set into the palm with a thin gap around it, so they read apart.
    auto add = [&](float part) { d = unite(cut(d, part - gap), part); };
    // Each call cuts its gap out of what is already drawn, so the order of these calls decides
    // which part appears in front.
    add(segment(p, {0.06f, -0.05f}, {0.06f, 0.12f}, 0.125f));
    add(segment(p, {0.3f, -0.08f}, {0.3f, 0.07f}, 0.115f));
    add(segment(p, {0.5f, -0.14f}, {0.5f, -0.02f}, 0.1f));
    add(segment(p, {-0.2f, -0.15f}, {-0.2f, 0.8f}, 0.135f));  // the pointing finger
    add(segment(p, {-0.3f, -0.46f}, {-0.52f, -0.3f}, 0.12f));  // thumb
    add(box(p, {0.1f, -0.84f}, {0.36f, 0.11f}, 0.04f));  // cuff
    return d;
}

float spinner(vec2 p) {
    // Dots shrinking behind the leading one, so that a turn can be seen.
    float d = 1e9f;
    for (int i = 0; i < 8; ++i) {
        // The first dot is at the top and the others follow anticlockwise every 45 degrees, their
        // radii falling from 0.21 to 0.07.
        float a = kPi * 0.5f + float(i) * kPi / 4.0f;
        d = unite(d, circle(p, vec2(std::cos(a), std::sin(a)) * 0.7f, 0.21f - float(i) * 0.02f));
    }
    return d;
}

float recover(vec2 p) {
    // A ring turning anticlockwise with a gap at the top right, its head at the gap.
    const float r = 0.6f, a0 = 0.7f, a1 = 1.75f;  // the gap's ends, radians
    float d = ring(p, {0, 0}, r, 0.11f);
    // The gap is cut with a triangle from the centre. Its corners lie at 1.3 so that its straight
    // far edge, about 1.12 from the centre, still passes outside the ring.
    d = cut(d, polygon(p, {{0, 0}, vec2(std::cos(a0), std::sin(a0)) * 1.3f, vec2(std::cos(a1), std::sin(a1)) * 1.3f}));
    // The vector along is the anticlockwise tangent at angle a0, so the head points from that end
    // of the ring into the gap, with its base reaching 0.28 to either side of the ring's middle
    // line.
    const vec2 at = vec2(std::cos(a0), std::sin(a0)) * r, along(-std::sin(a0), std::cos(a0));
    const vec2 out(std::cos(a0), std::sin(a0));
    return unite(d, polygon(p, {at + out * 0.28f, at + along * 0.34f, at - out * 0.28f}));
}

}  // namespace

const IconSet& icons() {
    // In the order of the atlas's cells; the shapes never change, so they are made once.
    static const IconSet set = [] {
        IconSet s;
        // Names listed together share one drawing, so another alias belongs in the existing call.
        s.add({"pause"}, pause);
        s.add({"play", "resume"}, play);
        s.add({"settings", "gear"}, settings);
        s.add({"home", "menu"}, home);
        s.add({"back"}, back);
        s.add({"arrow-left", "left"}, arrowLeft);
        s.add({"arrow-right", "right", "next"}, arrowRight);
        s.add({"steering-wheel", "steering", "wheel"}, steeringWheel);
        s.add({"accelerator", "gas"}, accelerator);
        s.add({"brake"}, brake);
        s.add({"horn"}, horn);
        s.add({"headlight", "headlights", "light"}, headlight);
        // The second argument is fixed here, because an entry's drawing takes the point alone.
        s.add({"indicator-left"}, [](vec2 p) { return indicator(p, false); });
        s.add({"indicator-right"}, [](vec2 p) { return indicator(p, true); });
        s.add({"music", "sound"}, music);
        s.add({"coin", "coins"}, coin);
        s.add({"lock", "locked"}, lock);
        s.add({"star"}, starIcon);
        s.add({"fuel-pump", "fuel"}, fuelPump);
        s.add({"camera"}, camera);
        s.add({"close", "x"}, close);
        s.add({"check", "ok"}, check);
        s.add({"trophy"}, trophy);
        s.add({"bus"}, bus);
        s.add({"video"}, video);
        s.add({"plus"}, plus);
        s.add({"hand", "pointer"}, hand);
        s.add({"spinner", "loading"}, spinner);
        s.add({"radio"}, [](vec2 p) { return radio(p, false); });
        s.add({"radio-off"}, [](vec2 p) { return radio(p, true); });
        s.add({"recover", "back-on-the-road"}, recover);
        return s;
    }();
    return set;
}

}  // namespace cb::content
