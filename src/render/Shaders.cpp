#include "render/Shaders.h"

namespace render::shaders {

// Every fragment shader writes premultiplied colour; blending is ONE, ONE_MINUS_SRC_ALPHA.

// Blob shadows and particles, whose corners are made on the CPU every frame.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aDisc;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vDisc;
void main() {
    vColor = aColor;
    vDisc = aDisc;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The sun and sky on a colour, for a unit normal n; shared by the corner-lit meshes and the
// pixel-lit squares so that both shade alike. The sun adds at most 0.6 of the colour, so lit tops
// stay near it; a sky-to-ground tint on the ambient keeps the shaded sides from going flat.
const char* const kLighting = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
vec3 Lit(vec3 c, vec3 n, float emission) {
    float d = max(dot(n, uToLight), 0.0);
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    return c * (ambient + 0.6 * uLightColor * d) + c * emission;
}
)";

// What a shape's record gives its shader (ScenePass points these at MeshInstance): placement
// columns, colour and shading, per instance for meshes, per corner for squares.
const char* const kShapeAttributes = R"(
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec3 aParams;  // emission, unlit, outline inflate
uniform mat4 uViewProj;
)";

// Shapes: each mesh stays in its own buffer and every shape is an instance of it.
const char* const kInstancedVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOutlineNormal;
out vec4 vColor;
out vec2 vDisc;
void main() {
    mat3 m = mat3(aModel0.xyz, aModel1.xyz, aModel2.xyz);
    // The cofactors are the inverse transpose times the determinant, whose sign turns the
    // normals of a mirrored placement back out.
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float side = dot(m[0], cof[0]) < 0.0 ? -1.0 : 1.0;
    vec3 p = m * aPosition + aModel3.xyz;
    vec3 c = aColor.rgb;
#if MODE == 1
    vec3 o = cof * aOutlineNormal;
    float ol = length(o);
    if (aParams.z > 0.0 && ol > 0.0) p += o * (side * aParams.z / ol);
#else
    // Lit per corner: the shapes are small and low-poly, and a software rasteriser pays for
    // every instruction per pixel.
    if (aParams.y < 0.5) {
        vec3 n = cof * aNormal;
        float len = length(n);
        n = len > 0.0 ? n * (side / len) : vec3(0.0, 1.0, 0.0);
        c = Lit(c, n, aParams.x);
    }
#endif
    vColor = vec4(c, aColor.a);
    vDisc = vec2(0.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Small shapes: a square on the screen that holds the shape's outline, on which each pixel finds
// where its ray meets the shape. One point (or, where a point would be lost, two triangles)
// instead of a dozen or dozens of triangles, and rounder: a software rasteriser pays far more per
// primitive than per pixel. SHAPE is the unit primitive (0 sphere, 1 box, 2 cylinder, 3 cone)
// through the shape's placement, so eggs, squashed bodies and stretched boxes work alike.
//
// A point is one corner and costs least, but is dropped whole when its centre leaves the view;
// shapes there come as four corners (gl_VertexID % 4) of the same square (uQuads). Every corner
// carries its shape's placement, so all the shapes of one kind are one draw call each way.
const char* const kSquareVertexBody = R"(
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec3 uUp;
uniform float uOrthographic;
uniform vec2 uViewport;  // in pixels
uniform float uQuads;
uniform vec3 uRayFrom[3];
uniform vec3 uRayAlong[3];
flat out vec3 vRayFixed;
flat out vec3 vRay0;
flat out vec3 vRayX;
flat out vec3 vRayY;
flat out vec4 vDepthZ;
flat out vec4 vDepthW;
flat out vec3 vToUnit0;
flat out vec3 vToUnit1;
flat out vec3 vToUnit2;
flat out vec4 vColor;
flat out vec2 vShade;
out vec2 vCorner;
// How far the shape reaches from its centre along the world direction u, and as far the other
// way, so that the square stays centred: the unit shape's reach along u through m.
float Reach(mat3 m, vec3 u) {
    vec3 a = u * m;  // transpose(m) * u
#if SHAPE == 0
    return 0.5 * length(a);
#elif SHAPE == 1
    return 0.5 * (abs(a.x) + abs(a.y) + abs(a.z));
#else
    return 0.5 * (abs(a.y) + length(a.xz));  // a cone fits in its cylinder
#endif
}
// A ball about the centre holding the shape.
float Radius(mat3 m) {
#if SHAPE == 0
    // m's largest stretch from above, by a row sum of its Gram matrix (exact when the columns
    // are at right angles, as for any scale and turn).
    vec3 g0 = abs(vec3(dot(m[0], m[0]), dot(m[0], m[1]), dot(m[0], m[2])));
    vec3 g1 = abs(vec3(dot(m[1], m[0]), dot(m[1], m[1]), dot(m[1], m[2])));
    vec3 g2 = abs(vec3(dot(m[2], m[0]), dot(m[2], m[1]), dot(m[2], m[2])));
    return 0.5 * sqrt(max(max(g0.x + g0.y + g0.z, g1.x + g1.y + g1.z), g2.x + g2.y + g2.z));
#else
    return 0.5 * (length(m[0]) + length(m[1]) + length(m[2]));  // the farthest corner at most
#endif
}
void main() {
    mat3 m = mat3(aModel0.xyz, aModel1.xyz, aModel2.xyz);
    vec3 centre = aModel3.xyz;
    float r = Radius(m);
    bool orthographic = uOrthographic > 0.5;
    vec3 toCentre = centre - uEye;
    float dist = length(toCentre);
    vec3 dir = orthographic ? uForward : toCentre / dist;
    vec3 right = normalize(cross(dir, uUp));
    vec3 up = cross(right, dir);
    // The outline's half extents across and up, seen along dir; from nearby, the near half of
    // the shape looks larger by up to dist / (dist - r).
    float grow = orthographic ? 1.0 : dist / max(dist - r, 1e-4 * dist);
    vec3 across = right * (grow * Reach(m, right)), above = up * (grow * Reach(m, up));
    // That rectangle through the centre, on the screen: the square about the centre holding
    // its four corners, in pixels, with one to spare for rounding.
    vec4 c = uViewProj * vec4(centre, 1.0);
    vec2 mid = c.xy / c.w, extent = vec2(0.0);
    for (int i = 0; i < 4; ++i) {
        vec3 corner = centre + (i == 1 || i == 2 ? across : -across) + (i >= 2 ? above : -above);
        vec4 q = uViewProj * vec4(corner, 1.0);
        extent = max(extent, abs(q.xy / q.w - mid));
    }
    float size = max(extent.x * uViewport.x, extent.y * uViewport.y) + 1.0;
    gl_PointSize = size;
    vec2 s = size / uViewport;  // the square's half size in device coordinates
    int k = gl_VertexID % 4;
    vec2 side = uQuads > 0.5
                    ? vec2(k == 1 || k == 2 ? 1.0 : -1.0, k >= 2 ? 1.0 : -1.0)
                    : vec2(0.0);
    gl_Position = vec4(c.xy + side * s * c.w, c.zw);
    vCorner = vec2(0.5 + 0.5 * side.x, 0.5 - 0.5 * side.y);
    // The pixel's ray as a straight line across the square in the point's own coordinates (0 to 1
    // rightwards and downwards): at its top left, then per unit of each. Only one end moves: in a
    // perspective view every ray starts at the eye, in an orthographic one all run one way.
    vec2 topLeft = mid + vec2(-s.x, s.y);
    mat3 toUnit = inverse(m);
    if (orthographic) {
        vRayFixed = toUnit * uRayAlong[0];
        vRay0 = toUnit * (uRayFrom[0] + topLeft.x * uRayFrom[1] + topLeft.y * uRayFrom[2] - centre);
        vRayX = toUnit * (2.0 * s.x * uRayFrom[1]);
        vRayY = toUnit * (-2.0 * s.y * uRayFrom[2]);
    } else {
        vRayFixed = toUnit * (uRayFrom[0] - centre);
        vRay0 = toUnit * (uRayAlong[0] + topLeft.x * uRayAlong[1] + topLeft.y * uRayAlong[2]);
        vRayX = toUnit * (2.0 * s.x * uRayAlong[1]);
        vRayY = toUnit * (-2.0 * s.y * uRayAlong[2]);
    }
    // Clip z and w of a point of the unit shape.
    mat4 toClip = uViewProj * mat4(vec4(m[0], 0.0), vec4(m[1], 0.0), vec4(m[2], 0.0),
                                   vec4(centre, 1.0));
    vDepthZ = vec4(toClip[0].z, toClip[1].z, toClip[2].z, toClip[3].z);
    vDepthW = vec4(toClip[0].w, toClip[1].w, toClip[2].w, toClip[3].w);
    vToUnit0 = toUnit[0];
    vToUnit1 = toUnit[1];
    vToUnit2 = toUnit[2];
    vColor = aColor;
    vShade = aParams.xy;
}
)";

// A pixel finds its ray in the unit shape's space from where it lies in the square (gl_PointCoord,
// or vCorner for the two triangles); the view gives the ray in the world (uRayFrom and uRayAlong:
// at the screen's centre, then per unit of x and of y in device coordinates). The meeting's depth
// comes from the shape's own placement, a normal goes back to the world through the inverse's
// transpose.
const char* const kSquareFragmentBody = R"(
uniform float uQuads;
uniform float uOrthographic;
flat in vec3 vRayFixed;
flat in vec3 vRay0;
flat in vec3 vRayX;
flat in vec3 vRayY;
flat in vec4 vDepthZ;
flat in vec4 vDepthW;
flat in vec3 vToUnit0;
flat in vec3 vToUnit1;
flat in vec3 vToUnit2;
flat in vec4 vColor;
flat in vec2 vShade;
in vec2 vCorner;
out vec4 fragColor;
const float kFar = 1e30;
// Never zero, sign kept: a ray along a face's plane then meets it far away, or never.
vec3 NonZero(vec3 d) {
    return mix(vec3(-1e-12), vec3(1e-12), greaterThanEqual(d, vec3(0.0))) + d;
}
// The span of the ray inside the slab lo <= y <= hi.
vec2 Slab(float o, float d, float lo, float hi) {
    float a = (lo - o) / d, b = (hi - o) / d;
    return vec2(min(a, b), max(a, b));
}
// Where the ray first meets the unit shape (t along it) and the shape's outward normal there,
// in its own space; false when it misses.
bool Meet(vec3 o, vec3 d, out float t, out vec3 n) {
#if SHAPE == 0
    float a = dot(d, d);
    float b = dot(o, d);
    float disc = b * b - a * (dot(o, o) - 0.25);
    t = (-b - sqrt(max(disc, 0.0))) / a;  // the nearer meeting
    n = o + t * d;
    return disc >= 0.0;
#elif SHAPE == 1
    // Inside the box from the last of its entries into the three slabs to the first exit.
    d = NonZero(d);
    vec3 t0 = (-0.5 - o) / d, t1 = (0.5 - o) / d;
    vec3 near = min(t0, t1), far = max(t0, t1);
    t = max(max(near.x, near.y), near.z);
    n = -sign(d) * step(vec3(t), near);  // the face it entered last
    return t <= min(min(far.x, far.y), far.z);
#else
    d = NonZero(d);
    vec2 caps = Slab(o.y, d.y, -0.5, 0.5);
#if SHAPE == 2
    // The round side, endless along y, and the slab between the caps.
    float a = dot(d.xz, d.xz), b = dot(o.xz, d.xz), c = dot(o.xz, o.xz) - 0.25;
    float disc = b * b - a * c;
    float s = sqrt(max(disc, 0.0));
    vec2 round = a > 1e-12 ? vec2(-b - s, -b + s) / a : vec2(c <= 0.0 ? -kFar : kFar, kFar);
    t = max(round.x, caps.x);
    vec3 p = o + t * d;
    n = round.x > caps.x ? vec3(p.x, 0.0, p.z) : vec3(0.0, -sign(d.y), 0.0);
    return disc >= 0.0 && t <= min(round.y, caps.y);
#else
    // The apex at y = 0.5 over a base of radius 0.5 at y = -0.5: x^2 + z^2 = ((0.5 - y) / 2)^2
    // on the side, of which only the part between apex and base counts.
    float k = 0.5 - o.y;
    float a = dot(d.xz, d.xz) - 0.25 * d.y * d.y;
    float b = dot(o.xz, d.xz) + 0.25 * k * d.y;
    float c = dot(o.xz, o.xz) - 0.25 * k * k;
    float disc = b * b - a * c;
    float s = sqrt(max(disc, 0.0));
    vec2 roots = abs(a) > 1e-12 ? vec2(-b - s, -b + s) / a : vec2(-0.5 * c / b);
    t = kFar;
    for (int i = 0; i < 2; ++i) {
        float y = o.y + roots[i] * d.y;
        if (disc >= 0.0 && abs(y) <= 0.5) t = min(t, roots[i]);
    }
    vec2 q = o.xz + caps.x * d.xz;  // where it crosses the base's plane, if from below
    bool base = d.y > 0.0 && dot(q, q) <= 0.25 && caps.x < t;
    if (base) t = caps.x;
    vec3 p = o + t * d;
    n = base ? vec3(0.0, -1.0, 0.0) : vec3(p.x, 0.25 * (0.5 - p.y), p.z);
    return t < kFar;
#endif
#endif
}
void main() {
    vec2 at = uQuads > 0.5 ? vCorner : gl_PointCoord;
    vec3 moving = vRay0 + at.x * vRayX + at.y * vRayY;
    bool orthographic = uOrthographic > 0.5;
    vec3 from = orthographic ? moving : vRayFixed, along = orthographic ? vRayFixed : moving;
    float t;
    vec3 n;
    if (!Meet(from, along, t, n)) discard;
    vec4 p = vec4(from + t * along, 1.0);
    gl_FragDepth = clamp(dot(vDepthZ, p) / dot(vDepthW, p) * 0.5 + 0.5, 0.0, 1.0);
    mat3 toUnit = mat3(vToUnit0, vToUnit1, vToUnit2);
    vec3 c = vColor.rgb;
    if (vShade.y < 0.5) c = Lit(c, normalize(n * toUnit), vShade.x);  // transpose(toUnit) * n
    fragColor = vec4(c * vColor.a, vColor.a);
}
)";

const char* const kMeshFragmentBody = R"(
in vec4 vColor;
in vec2 vDisc;
out vec4 fragColor;
void main() {
#if MODE == 2
    float r = length(vDisc) * 2.0;
    float k = clamp(1.0 - r * r, 0.0, 1.0);
    float a = vColor.a * k * k;
    fragColor = vec4(vColor.rgb * a, a);
#elif MODE == 3
    float r = length(vDisc) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    vec3 c = mix(vColor.rgb, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.5, r)));
    fragColor = vec4(c * a, a);
#else
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
#endif
}
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uSprites;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    if (vMode < 0.5) {
        fragColor = texture(uSprites, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
    } else {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.004);
        float a = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
        fragColor = vec4(vColor.rgb * a, a);
    }
}
)";

}  // namespace render::shaders
