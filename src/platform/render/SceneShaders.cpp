/*
 * Holds the GLSL source of the scene, shadow map, sky, water, particle, snow and interface
 * programs as strings in vertex and fragment pairs, joined by the names of their outs and ins. The
 * strings test CB_SPOTS, CB_KIND and CB_FILL without defining them, so whoever compiles a pair
 * must put the same values ahead of both stages. The shadow pair draws depth from the sun, which
 * sunShadow then compares against in the scene and water fragments. Scene, water and particle
 * colours are squared on the way in and square-rooted on the way out, while sky, snow and
 * interface colours are written without that step.
 */
#include "platform/render/SceneShaders.h"

namespace cb::shaders {

// Lighting shared by the opaque and the water/glass shaders. Colours arrive in sRGB and are
// lit in linear space. CB_SPOTS is a constant: the software rasteriser pays dearly for a loop
// with a bound from a uniform, even when it runs no times, so each count is its own program.
#define CB_LIGHTING                                                                            \
    "uniform vec3 uSunDir;\n"                                                                  \
    "uniform vec3 uSunColour;\n"                                                               \
    "uniform vec3 uAmbient;\n"                                                                 \
    "uniform vec3 uCameraPos;\n"                                                               \
    "uniform vec3 uFogColour;\n"                                                               \
    "uniform vec3 uFogParams;\n" /* start, 1/(end-start), on */                               \
    "uniform float uNight;\n"                                                                  \
    "uniform sampler2DShadow uShadowMap;\n"                                                    \
    "uniform vec4 uShadowParams;\n" /* on, strength (0 when off), texel, depth bias */          \
    "#if CB_SPOTS > 0\n"                                                                       \
    "uniform vec4 uSpotPos[CB_SPOTS];\n"    /* xyz, 1/range */                                \
    "uniform vec4 uSpotDir[CB_SPOTS];\n"    /* xyz, cos outer */                              \
    "uniform vec4 uSpotColour[CB_SPOTS];\n" /* rgb, cos inner */                              \
    "#endif\n"                                                                                 \
    /* The rasteriser runs both sides of a branch, so this has no early outs: with */           \
    /* shadows off the strength is 0. One tap: the compare's linear filter is 2x2 PCF. */      \
    "float sunShadow(vec3 p) {\n"                                                              \
    "    vec2 edge = min(p.xy, 1.0 - p.xy);\n"                                                 \
    "    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) * step(p.z, 1.0);\n"         \
    "    float s = texture(uShadowMap, p);\n"                                                  \
    "    return 1.0 - uShadowParams.y * fade * (1.0 - s);\n"                                   \
    "}\n"                                                                                      \
    /* Steeper faces need a larger depth bias against acne. */                                 \
    "float shadowBias(float ndl) { return uShadowParams.w * (1.0 + 3.0 * (1.0 - ndl)); }\n"    \
    "vec3 spotLight(vec3 pos, vec3 n) {\n"                                                     \
    "    vec3 sum = vec3(0.0);\n"                                                              \
    "#if CB_SPOTS > 0\n"                                                                       \
    "    for (int i = 0; i < CB_SPOTS; ++i) {\n"                                               \
    "        vec3 l = uSpotPos[i].xyz - pos;\n"                                                \
    "        float d2 = dot(l, l) * uSpotPos[i].w * uSpotPos[i].w;\n"                          \
    "        {\n"                                                                                 \
    "            float d = sqrt(d2) / uSpotPos[i].w;\n"                                        \
    "            l /= max(d, 1e-4);\n"                                                         \
    "            float cone = smoothstep(uSpotDir[i].w, uSpotColour[i].w, dot(-l, uSpotDir[i].xyz));\n" \
    "            float att = max(1.0 - sqrt(d2), 0.0);\n"  /* nothing past the range */      \
    "            sum += uSpotColour[i].rgb * cone * att * att * (0.25 + 0.75 * max(dot(n, l), 0.0));\n" \
    "        }\n"                                                                              \
    "    }\n"                                                                                  \
    "#endif\n"                                                                                 \
    "    return sum;\n"                                                                        \
    "}\n"                                                                                      \
    "vec3 applyFog(vec3 c, vec3 pos) {\n"                                                      \
    "    float f = clamp((distance(pos, uCameraPos) - uFogParams.x) * uFogParams.y, 0.0, 1.0);\n" \
    "    return mix(c, uFogColour, f * uFogParams.z);\n"                                       \
    "}\n"

// The meshes are flat-shaded: a face's normal is the same at its three corners, so the sun
// and sky light are worked out per vertex and only the shadow, the headlights and the fog
// are left to each pixel, which is where the software rasteriser spends its time.
const char* const sceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aEmissive;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTint;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform float uNight;
uniform vec4 uShadowParams;
float shadowBias(float ndl) { return uShadowParams.w * (1.0 + 3.0 * (1.0 - ndl)); }
out vec3 vBase;       // linear colour lit by the sky and its own glow
out vec3 vSun;        // linear colour lit by the sun, before the shadow
out vec3 vShadowPos;  // the sun's projection is orthographic: no divide needed
#if CB_SPOTS > 0
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColour;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 c = aColour.rgb * uTint.rgb;
    c *= c;
    float ndl = max(dot(n, -uSunDir), 0.0);
    // Sky light from above, bounce from below: faces read apart without extra lights.
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    vBase = c * (ambient + aEmissive * uNight * 2.2);
    vSun = c * uSunColour * ndl;
#if CB_SPOTS > 0
    vWorld = world.xyz;
    vNormal = n;
    vColour = c;
#endif
    vShadowPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
    vShadowPos.z -= shadowBias(ndl);  // the face's own: flat across it
    gl_Position = uViewProj * world;
}
)";

// Every value passed to the pixels costs the rasteriser per triangle and per pixel, so the
// fog distance comes from the pixel's depth and place on the screen, not a world position.
const char* const sceneFragment = CB_LIGHTING R"(
in vec3 vBase;
in vec3 vSun;
in vec3 vShadowPos;
#if CB_SPOTS > 0
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColour;
#endif
uniform vec4 uPixelRay;  // window pixel to view-ray slope: xy scale, zw offset
out vec4 fragColour;
void main() {
    vec3 c = vBase + vSun * sunShadow(vShadowPos);
#if CB_SPOTS > 0
    c += vColour * spotLight(vWorld, normalize(vNormal));
#endif
    vec2 slope = gl_FragCoord.xy * uPixelRay.xy + uPixelRay.zw;
    float distance = sqrt(1.0 + dot(slope, slope)) / gl_FragCoord.w;
    float f = clamp((distance - uFogParams.x) * uFogParams.y, 0.0, 1.0);
    c = mix(c, uFogColour, f * uFogParams.z);
    fragColour = vec4(sqrt(c), 1.0);
}
)";

// Applies uModel and then uLightViewProj, just as sceneVertex and waterVertex do for vShadowPos,
// so a stored depth and the depth compared with it describe the same point. Change the transform
// in one place only and shadows drift away from their casters. The bias is left out here because
// the receiving side subtracts it. Only attribute 0 is read, so the vertex layout of the scene
// meshes fits unchanged. The waves of waterVertex are not applied.
const char* const shadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// The colour is a constant because sunShadow reads only depth, which comes from gl_Position. With
// no discard and no write to gl_FragDepth, the depth test can run before this shader.
const char* const shadowFragment = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// The view ray is worked out per corner: for a perspective view the far-plane point moves
// linearly across the screen, so the interpolated ray is exact before it is normalised.
const char* const skyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    // One triangle over the whole screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both gradients start at uHorizon, since k is 0 at h = 0, so sky and ground meet without a step;
// at h = 0.25 k is about 0.44 above and 0.5 below. Repeated squaring takes s8 to the 64th power
// for the tight glow, and s4 * s2 is the wide one. With uStars at 1 a cell holds a star when its
// hash reaches 0.988, and the last step keeps stars off at 0. uSunDir points at the sun here,
// against the sense used in CB_LIGHTING. There is no final square root, so uniforms must already
// be in output form, uFogColour included.
const char* const skyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColour;
uniform vec2 uSunSize;    // cos of the disc radius, glow strength
uniform float uStars;
uniform vec3 uFogColour;
uniform float uFogOn;
out vec4 fragColour;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec3 dir = normalize(vRay);
    float h = dir.y;
    // Both sides of a branch are paid for here, so one pow serves sky and ground.
    float k = pow(abs(h), h >= 0.0 ? 0.6 : 0.5);
    vec3 c = mix(uHorizon, h >= 0.0 ? uTop : uGround, k);
    float cosSun = dot(dir, normalize(uSunDir));
    float disc = smoothstep(uSunSize.x - 0.0004, uSunSize.x + 0.0004, cosSun);
    float s1 = max(cosSun, 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4;
    float s64 = s8 * s8;
    s64 *= s64;
    s64 *= s64;
    float glow = s64 * 0.35 + s4 * s2 * 0.12;
    c += uSunColour * (disc + glow * uSunSize.y) * step(-0.05, h);
    vec3 cell = floor(dir * 180.0);
    float s = hash(cell);
    float star = step(1.0 - 0.012 * uStars, s) * smoothstep(0.02, 0.25, h) * step(0.0001, uStars);
    c += vec3(star * (0.5 + 0.5 * fract(s * 91.0)));
    // The horizon melts into the fog so that the far edge of the world has no seam.
    float f = h > 0.0 ? exp(-h * 9.0) : 1.0;
    c = mix(c, uFogColour, f * uFogOn);
    fragColour = vec4(c, 1.0);
}
)";

// Waves are added after uModel and depend only on world x, z and time, so meshes that share an
// edge move together and no crack opens. The height changes by at most 0.15. The normal comes from
// the slopes of the same sines: 0.09 * 0.31 is about 0.028 and 0.06 * 0.43 about 0.026, with the
// small x share of b left out, so change amplitudes or frequencies in both places. It replaces
// aNormal, which suits only surfaces facing up. No shadow bias is taken off here, because
// waterFragment does it with its rippled normal.
const char* const waterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aEmissive;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTint;
uniform float uTime;
uniform float uWaves;   // 1 water, 0 glass
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out float vEmissive;
out vec3 vShadowPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    if (uWaves > 0.5) {
        float a = world.x * 0.31 + uTime * 1.1;
        float b = world.z * 0.43 + world.x * 0.12 + uTime * 1.6;
        world.y += (sin(a) * 0.09 + sin(b) * 0.06);
        n = normalize(vec3(-cos(a) * 0.028, 1.0, -cos(b) * 0.026));
    }
    vWorld = world.xyz;
    vNormal = n;
    vec4 c = aColour * uTint;
    vColour = vec4(c.rgb * c.rgb * (0.2 + 0.8 * c.rgb), c.a);
    vEmissive = aEmissive;
    vShadowPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// Ripples tilt the normal per pixel, so sunlight, shadow bias and reflection are all worked out
// here and not per vertex. The fresnel term is 0.08 looking straight on and 1 at a grazing angle;
// at ndv = 0.5 rim is 0.25 and fresnel about 0.14. It blends the lit colour towards the sky
// gradient, picked by the height of the reflected ray. Fresnel and the sun glint also raise alpha,
// so reflections stay visible on a clear surface: 0.5 becomes 0.8 at a grazing angle. Fog changes
// the colour but not alpha, and the result is not premultiplied.
const char* const waterFragment = CB_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in float vEmissive;
in vec3 vShadowPos;
uniform vec3 uSkyTop;      // linear
uniform vec3 uSkyHorizon;  // linear
uniform float uTime;
uniform float uWaves;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    if (uWaves > 0.5) {
        // Small ripples on top of the vertex waves.
        vec2 p = vWorld.xz;
        n = normalize(n + vec3(sin(p.x * 2.1 + uTime * 2.3) * 0.05 + sin(p.y * 1.3 - uTime * 1.7) * 0.04,
                               0.0,
                               cos(p.y * 2.7 + uTime * 2.0) * 0.05 + cos(p.x * 1.7 + uTime) * 0.03));
    }
    vec3 v = normalize(uCameraPos - vWorld);
    float ndv = max(dot(n, v), 0.0);
    float rim = (1.0 - ndv) * (1.0 - ndv);
    float fresnel = 0.08 + 0.92 * rim * rim;
    vec3 r = reflect(-v, n);
    vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0));
    float ndl = max(dot(n, -uSunDir), 0.0);
    float shadow = sunShadow(vec3(vShadowPos.xy, vShadowPos.z - shadowBias(ndl)));
    vec3 base = vColour.rgb * (uAmbient + uSunColour * ndl * shadow + spotLight(vWorld, n));
    float specular = pow(max(dot(r, -uSunDir), 0.0), 90.0) * shadow;
    vec3 c = mix(base, sky, fresnel) + uSunColour * specular * 1.5;
    c += vColour.rgb * vEmissive * uNight * 2.2;
    c = applyFog(c, vWorld);
    float alpha = clamp(vColour.a + fresnel * 0.3 + specular, 0.0, 1.0);
    fragColour = vec4(sqrt(c), alpha);
}
)";

// Each corner is pushed out from the shared centre along uRight and uUp, so the quad faces the
// view when these are the camera's axes. aCorner.z is the full width, hence the half: with size 2
// and unit axes, corner (1, 1) lands 1 to the right and 1 up. All corners of a particle must carry
// the same centre, size and colour. vCorner is passed on unscaled so that the round shape does not
// depend on size.
const char* const particleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aCorner;  // xy corner in -1..1, z size
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
out vec3 vWorld;
void main() {
    vec3 world = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * (aCorner.z * 0.5);
    vCorner = aCorner.xy;
    vColour = aColour;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The square quad becomes a round puff: alpha is full up to r = 0.35, half at 0.675 and zero from
// 1 outwards, which removes the corners, where r reaches about 1.41. Pixels at or below 0.004,
// roughly one step of an 8-bit channel, are dropped since blending them would hardly show. Fog
// tints the colour and leaves alpha alone, so a distant puff takes the fog colour but keeps its
// outline. The output is not multiplied by alpha, so the blend has to do that.
const char* const particleFragment = R"(
in vec2 vCorner;
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uLight;       // how bright the puff is lit, linear
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform vec3 uFogParams;
out vec4 fragColour;
void main() {
    float r = length(vCorner);
    float a = vColour.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.004) discard;
    vec3 c = vColour.rgb * vColour.rgb * uLight;
    float f = clamp((distance(vWorld, uCameraPos) - uFogParams.x) * uFogParams.y, 0.0, 1.0);
    c = mix(c, uFogColour, f * uFogParams.z);
    fragColour = vec4(sqrt(c), a);
}
)";

// A flake's place follows from its seed and uTime alone, so the buffer never needs updating as
// snow falls. Seeds of 0..1 span the box once, and the wrap keeps each axis of rel within 18 of
// the camera: an offset of 20 becomes mod(38, 36) - 18 = -16. That jump is not seen, because a
// flake wraps when one axis is at 18, where vFade, which starts dropping at 10.8, has reached 0.
// The corner offset is added after the wrap, otherwise a quad on the boundary would be torn across
// the box.
const char* const snowVertex = R"(
layout(location = 0) in vec4 aSeed;    // xyz position in the box 0..1, w speed 0..1
layout(location = 1) in vec2 aCorner;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uTime;
out vec2 vCorner;
out float vFade;
const float box = 36.0;
void main() {
    vec3 p = aSeed.xyz * box;
    p.y -= uTime * (1.1 + aSeed.w * 1.2);
    p.x += sin(uTime * 0.7 + aSeed.y * 37.0) * 0.6 + uTime * 0.4;
    p.z += cos(uTime * 0.5 + aSeed.x * 23.0) * 0.5;
    // Wrap the flakes into a box that follows the camera.
    vec3 rel = mod(p - uCameraPos + box * 0.5, box) - box * 0.5;
    vec3 world = uCameraPos + rel;
    float size = 0.05 + 0.04 * aSeed.w;
    world += (uRight * aCorner.x + uUp * aCorner.y) * size;
    vCorner = aCorner;
    vFade = 1.0 - smoothstep(box * 0.3, box * 0.5, length(rel));
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Alpha peaks at 0.9 in the middle and falls off from 0.3 to 1 of the corner radius, so a flake
// halfway along, at 0.65, has 0.45 times vFade. Where vFade is 0, at the edge of the wrapping box,
// the whole flake is discarded. uColour is written without lighting, fog or a square root, so it
// must come in ready for output, and the blend has to apply alpha.
const char* const snowFragment = R"(
in vec2 vCorner;
in float vFade;
uniform vec3 uColour;
out vec4 fragColour;
void main() {
    float a = (1.0 - smoothstep(0.3, 1.0, length(vCorner))) * vFade * 0.9;
    if (a <= 0.004) discard;
    fragColour = vec4(uColour, a);
}
)";

// 2D interface: every quad carries its own shape so that one draw covers rectangles, rounded
// panels, shadows, circles and the fill of a gauge. The rasteriser runs every line of a shader
// for every pixel, branches or not, so each kind of quad (CB_KIND: 0 shape, 1 image, 2 icon
// or text) with or without a fill (CB_FILL) is a program of its own, and what is the same at
// a quad's four corners is flat, not interpolated per pixel.
const char* const uiVertex = R"(
layout(location = 0) in vec2 aPos;        // pixels
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aBorderColour;
layout(location = 4) in vec4 aLocal;      // position in the shape, half size of the shape
layout(location = 5) in vec4 aShape;      // radius, border width, softness, kind
layout(location = 6) in vec4 aFill;       // mode, amount, reversed, radial origin
uniform vec2 uScreen;
flat out vec4 vColour;
#if CB_KIND == 0
flat out vec4 vBorderColour;
flat out vec4 vShape;
#else
out vec2 vUv;
#endif
#if CB_KIND == 0 || CB_FILL
out vec2 vLocal;
flat out vec2 vHalf;
#endif
#if CB_FILL
flat out vec4 vFill;
#endif
void main() {
    vColour = aColour;
#if CB_KIND == 0
    vBorderColour = aBorderColour;
    vShape = aShape;
#else
    vUv = aUv;
#endif
#if CB_KIND == 0 || CB_FILL
    vLocal = aLocal.xy;
    vHalf = aLocal.zw;
#endif
#if CB_FILL
    vFill = aFill;
#endif
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// roundedBox gives the distance to the outline, negative inside: with half size (50, 20) and
// radius 8, the point (50, 0) gives 0 and half coverage. Softness above 1 makes a shadow instead;
// at 12 it is solid to 6 pixels inside and gone 12 outside, so the quad must reach that far. A
// border of 2 shows at d = -1 and the fill colour at d = -3. In a radial fill, straight right is a
// quarter turn, and fract brings negative turns back into 0..1. Output is premultiplied, so it
// needs a different blend from the particles.
const char* const uiFragment = R"(
flat in vec4 vColour;
#if CB_KIND == 0
flat in vec4 vBorderColour;
flat in vec4 vShape;
#else
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if CB_KIND == 0 || CB_FILL
in vec2 vLocal;
flat in vec2 vHalf;
#endif
#if CB_FILL
flat in vec4 vFill;
#endif
out vec4 fragColour;
#if CB_KIND == 0
float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#endif
#if CB_FILL
bool outsideFill() {
    int mode = int(vFill.x + 0.5);
    if (mode == 0) return false;
    vec2 t = vLocal / max(vHalf, vec2(1e-4)) * 0.5 + 0.5;  // 0..1, y down
    float amount = vFill.y;
    bool reversed = vFill.z > 0.5;
    if (mode == 1) return reversed ? t.x < 1.0 - amount : t.x > amount;
    if (mode == 2) return reversed ? t.y > amount : t.y < 1.0 - amount;
    // Radial: clockwise from the origin, or counter-clockwise when reversed.
    vec2 d = vLocal;
    float turn = atan(d.x, -d.y) / 6.2831853 - vFill.w;  // 0 at the top, clockwise positive
    if (reversed) turn = -turn;
    return fract(turn + 2.0) > amount;
}
#endif
void main() {
#if CB_FILL
    if (outsideFill()) discard;
#endif
    vec4 c = vColour;
#if CB_KIND == 0
    float d = roundedBox(vLocal, vHalf, vShape.x);
    float soft = max(vShape.z, 0.75);
    float coverage = clamp(0.5 - d / soft, 0.0, 1.0);
    if (vShape.z > 1.0) coverage = 1.0 - smoothstep(-vShape.z * 0.5, vShape.z, d);
    if (vShape.y > 0.0) {
        float inner = clamp(0.5 - (d + vShape.y) / 0.75, 0.0, 1.0);
        c = mix(vBorderColour, vColour, inner);
    }
    c.a *= coverage;
#elif CB_KIND == 1
    c *= texture(uTexture, vUv);
#else
    c.a *= texture(uTexture, vUv).r;
#endif
    if (c.a <= 0.002) discard;
    fragColour = vec4(c.rgb * c.a, c.a);  // premultiplied
}
)";

#undef CB_LIGHTING

}  // namespace cb::shaders
