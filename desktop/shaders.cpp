/*
 * Holds the GLSL text for the depth-only, lit, sky and billboard passes. Each vertex source is
 * paired with a fragment source through varyings of the same name and type, so a change to one
 * side has to be made on the other. The lit fragment source is the exception to plain constants:
 * it is kept as a body and completed by litFragment for one pattern number. Depth laid down by the
 * depth pair has to match the lit pass exactly, so the expression for gl_Position in both vertex
 * sources must change together.
 */
#include "desktop/shaders.h"

#include <string>

namespace ls::shaders {

// A matrix attribute fills one location per column, which is why aColor follows aModel at 6 and
// aShadedColor follows aNormalMatrix at 13. The shadow lookup point is moved 1.5 texels along the
// normal: with texels of 0.02 world units that is 0.03. The final `* 0.5 + 0.5` turns clip
// coordinates of -1..1 into texture coordinates of 0..1. Multiplying the position by the model's
// scale keeps patterns from stretching: a corner at 0.5 on an axis scaled by 4 gets 2.0. Colours
// are flat because they are the same for a whole instance.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
layout(location = 8) in vec4 aPatternColor;
layout(location = 9) in vec4 aPatternParams;
layout(location = 10) in mat3 aNormalMatrix;
layout(location = 13) in vec4 aShadedColor;
layout(location = 14) in vec4 aShadedPatternColor;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;   // the sun's view: an orthographic one
uniform float uShadowTexel;  // world units per shadow-map texel
uniform vec3 uEye;
invariant gl_Position;  // the depth pass places it the same way
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;        // object-space position in world units along each axis
out vec3 vLocalNormal;
// Where the surface lies in the shadow map (x, y and depth in 0..1), stepped off it a little
// along its normal on the side the eye sees, against acne.
out vec3 vShadowCoord;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vPatternColor;
flat out vec3 vShadedColor;  // the colours as seen where only the light from all round falls
flat out vec3 vShadedPatternColor;
flat out float vPatternScale;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    // Affine in the world position (the sun's view has no perspective), so worked out here and
    // interpolated rather than for every pixel. The side of a flat face the eye is on is the
    // same at all its corners; the back of a plane steps off it the other way.
    vec3 n = normalize(vNormal);
    float side = dot(n, uEye - world.xyz) < 0.0 ? -1.0 : 1.0;
    vec3 stepped = world.xyz + n * (uShadowTexel * 1.5 * side);
    vShadowCoord = (uLightMatrix * vec4(stepped, 1.0)).xyz * 0.5 + 0.5;
    vShadedColor = aShadedColor.rgb;
    vShadedPatternColor = aShadedPatternColor.rgb;
    vLocal = aPosition * aPatternParams.yzw;
    vLocalNormal = aNormal;
    vColor = aColor;
    vEmission = aEmission;
    vPatternColor = aPatternColor;
    vPatternScale = aPatternParams.x;
    gl_Position = uViewProjection * world;
}
)";

// Not compilable alone: PATTERN and the version line come from litFragment. GLSL's mod() follows
// floor(), so the checker continues below zero: cells (-1, 0) sum to -1 and give 1. Patterns other
// than 0 need a non-zero vPatternScale, as coordinates are divided by it. Points outside the
// shadow map count as sunlit. Shadow scales only the diffuse term, while `shaded` with the
// hemisphere light remains in full shade. The wrapped diffuse is 0 at a dot product of -0.2, about
// 0.17 at 0 and 1 at 1. Fog at x = 1 is 0.625, against 0.632 for the exact curve.
const char* const kLitFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vShadowCoord;
flat in vec3 vShadedColor;
flat in vec3 vShadedPatternColor;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vPatternColor;
flat in float vPatternScale;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform vec3 uEye;
uniform vec4 uSkyHorizon;
uniform vec3 uSkyLight;     // light from all round: the sky's from above,
uniform vec3 uGroundLight;  // warm light bounced off the ground from below
uniform float uFogDensity;
uniform float uTime;
uniform sampler2DShadow uShadowMap;
uniform float uShadowMapTexel;  // 1 / its size
uniform int uShadows;
out vec4 fragColor;

// A hash from multiplies and fract() alone: the usual sin() one costs a range reduction and a
// polynomial per call, and soft noise calls it twelve times a pixel.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) { return noise(p) * 0.55 + noise(p * 2.1 + 7.3) * 0.3 + noise(p * 4.3 + 1.7) * 0.15; }

// Pattern coordinates: the object-space face the normal points out of, in world-sized units.
vec2 faceCoords() {
    vec3 a = abs(vLocalNormal);
    vec3 p = vLocal / vPatternScale;
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}

// How much of the pattern colour shows here (0..1).
float patternAmount(int pattern) {
    vec2 q = faceCoords();
    if (pattern == 1) {  // checker
        vec2 c = floor(q);
        return mod(c.x + c.y, 2.0);
    }
    if (pattern == 2) {  // stripes
        float s = abs(fract(q.x) - 0.5);
        return smoothstep(0.23, 0.27, s);
    }
    if (pattern == 3) {  // planks: rows with seams, each plank a little different
        float row = floor(q.y * 4.0);
        float along = q.x + hash(vec2(row, 3.0)) * 4.0;
        float plank = floor(along / 2.0);
        float seam = max(1.0 - smoothstep(0.0, 0.04, min(fract(q.y * 4.0), 1.0 - fract(q.y * 4.0))),
                         1.0 - smoothstep(0.0, 0.015, min(fract(along / 2.0), 1.0 - fract(along / 2.0))));
        float grain = noise(vec2(along * 1.5, q.y * 40.0)) * 0.35;
        return clamp(max(seam, hash(vec2(plank, row)) * 0.45 + grain), 0.0, 1.0);
    }
    if (pattern == 4) {  // tiles with grout
        vec2 f = fract(q);
        float edge = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
        return max(1.0 - smoothstep(0.02, 0.045, edge), hash(floor(q)) * 0.2);
    }
    if (pattern == 5) return smoothstep(0.25, 0.85, fbm(q * 1.7));  // soft noise
    return 0.0;
}

float lightFromSun() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadowCoord;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Two bilinear comparisons half a texel apart along a diagonal: on a map this fine (2.3 cm
    // a texel) thin shadows stay unbroken and edges seen close up have no steps, for half the
    // lookups of a square of four.
    vec2 along = vec2(0.5 * uShadowMapTexel);
    float z = p.z - 0.0008;
    return 0.5 * (texture(uShadowMap, vec3(p.xy - along, z)) +
                  texture(uShadowMap, vec3(p.xy + along, z)));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    float side = dot(n, toEye) < 0.0 ? -1.0 : 1.0;
    n *= side;  // the back of a plane is lit like its front
    const int pattern = PATTERN;  // one program per pattern: no branches for the others
    vec3 albedo = vColor.rgb;
    vec3 shaded = vShadedColor;
    float alpha = vColor.a;
    vec3 extra = vec3(0.0);
    if (pattern == 6) {  // water: moving ripples, the sky in it at grazing angles, sun glints
        vec2 w = vWorld.xz / vPatternScale;
        float r1 = noise(w * 1.3 + vec2(uTime * 0.35, uTime * 0.2));
        float r2 = noise(w * 2.7 - vec2(uTime * 0.25, -uTime * 0.3));
        vec3 rippled = normalize(n + vec3(r1 - 0.5, 0.0, r2 - 0.5) * 0.35);
        float grazing = 1.0 - max(dot(rippled, toEye), 0.0);
        float fresnel = grazing * grazing * grazing;
        float amount = smoothstep(0.35, 0.75, r1 * 0.6 + r2 * 0.4);
        albedo = mix(mix(albedo, vPatternColor.rgb, amount), uSkyHorizon.rgb, fresnel * 0.6);
        shaded = mix(mix(shaded, vShadedPatternColor, amount), uSkyHorizon.rgb, fresnel * 0.6);
        float glint = pow(max(dot(reflect(-uSun, rippled), toEye), 0.0), 60.0);
        extra = uSunColor * glint * 0.8;
        alpha = mix(alpha, 1.0, fresnel * 0.5);
        n = rippled;
    } else if (pattern > 0) {
        float amount = patternAmount(pattern);
        albedo = mix(albedo, vPatternColor.rgb, amount);
        shaded = mix(shaded, vShadedPatternColor, amount);
    }
    // The sun's light wraps a little past the line where a surface turns from it, as it does
    // through skin and cloth, so round things shade softly instead of going flat at once.
    float diffuse = max((dot(n, uSun) + 0.2) / 1.2, 0.0) * lightFromSun();
    vec3 hemisphere = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    vec3 rim = mix(vec3(1.0), albedo, 0.6) * (edge * edge * edge * 0.08);
    vec3 lit = shaded * hemisphere + albedo * uSunColor * diffuse + rim + vEmission.rgb + extra;
    // Fog, 1 - exp(-x) for x the squared distance in fog lengths, with exp(x) as its first four
    // terms: a few multiplies instead of exp(), off by under 0.01 out to x = 1 (80 m in the
    // usual fog) and by a shade at most beyond, where the fog nears the sky's colour anyway.
    vec3 away = vWorld - uEye;
    float x = dot(away, away) * (uFogDensity * uFogDensity);
    float fog = 1.0 - 1.0 / (1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0))));
    lit = mix(lit, uSkyHorizon.rgb, fog);
    fragColor = vec4(lit, alpha);
}
)";

// Builds the source by joining the version line, the define and the body in that order, since GLSL
// allows only comments and white space before #version. litFragment(3) therefore starts with
// "#version 330 core", then "#define PATTERN 3". Because the pattern is a constant in the shader,
// a compiler can drop the branches for the others. Numbers of 0 or less skip the pattern code, and
// those above 6 get an amount of 0, so both show the plain colour. The result is a temporary
// string: a pointer from its c_str() is good only while that string lives.
std::string litFragment(int pattern) {
    return "#version 330 core\n#define PATTERN " + std::to_string(pattern) + "\n" +
           kLitFragmentBody;
}

// Written as the lit vertex shader places its vertices, so that the camera's depth pass and its
// lit pass give every pixel the very same depth.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Depth comes from the rasterised gl_Position, so there is nothing to compute here, and with
// neither discard nor a write to gl_FragDepth the depth test can run before the shader.
// ShadowMap's framebuffer has no colour buffer to fill. Where one is bound, colour writes have to
// be masked off, because a fragment shader that writes no output leaves the colour undefined.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle that covers the screen. The view ray through a point of the far plane is linear in
// screen position before its perspective divide, so the corners' rays interpolate and each
// fragment only normalizes its own.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz - uEye * far.w;  // (far / w - eye) times w, which is positive
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both gradients start from the horizon colour at dir.y = 0, so no seam shows there; the top
// colour is reached at 0.6 and the bottom one at -0.25. Clamping `toward` at 0 matters because 48
// is even: without it a second halo would appear opposite the sun. The squarings give powers 2, 4,
// 8 and 16, and the cube of the last gives 48. With uSun of unit length, the disc is full within
// about 2.3 degrees of the sun and gone by about 3.1. The triangle lies at depth 1, so a depth
// test against a buffer cleared to 1 must accept equality.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyBottom;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    vec3 sky = dir.y > 0.0 ? mix(uSkyHorizon.rgb, uSkyTop.rgb, smoothstep(0.0, 0.6, dir.y))
                           : mix(uSkyHorizon.rgb, uSkyBottom.rgb, smoothstep(0.0, 0.25, -dir.y));
    float toward = max(dot(dir, uSun), 0.0);
    float t16 = toward * toward;  // toward^48 by squaring, cheaper than pow()
    t16 *= t16;
    t16 *= t16;
    t16 *= t16;
    float halo = t16 * t16 * t16;
    vec3 sunColor = mix(uSkyTop.rgb, uSunColor, 0.8);
    sky += sunColor * (halo * 0.5 + smoothstep(0.9985, 0.9992, toward) * 0.8);
    fragColor = vec4(sky, 1.0);
}
)";

// A camera-facing (or, with uFlat, ground-lying) square per instance: (centre, size) and colour,
// and in aShape.x the look: 0 soft, 1 disc, 2 square, 3 glow ring.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aShape;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
flat out vec4 vColor;
flat out int vShape;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
    vCorner = corner;
    vColor = aColor;
    vShape = int(aShape.x + 0.5);
    float halfSize = aCentreSize.w * 0.5;
    vec3 p = vShape == 3 ? aCentreSize.xyz + vec3(corner.x, 0.0, corner.y) * halfSize
                         : aCentreSize.xyz + (uRight * corner.x + uUp * corner.y) * halfSize;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kBillboardFragment = R"(#version 330 core
in vec2 vCorner;
flat in vec4 vColor;
flat in int vShape;
uniform float uTime;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 1.0;
    if (vShape == 0) a = exp(-r * r * 3.0) * step(r, 1.0);
    else if (vShape == 1) a = 1.0 - smoothstep(0.85, 1.0, r);
    else if (vShape == 3) {
        float pulse = 0.5 + 0.5 * sin(uTime * 3.0);
        float ringAt = 0.78 + pulse * 0.06;
        a = exp(-pow((r - ringAt) / 0.09, 2.0)) + (1.0 - smoothstep(0.0, ringAt, r)) * 0.18;
        a *= step(r, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace ls::shaders
