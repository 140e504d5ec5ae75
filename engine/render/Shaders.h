#pragma once

// GLSL bodies without their version line (GlProgram adds it), valid as GLSL 3.30 core and GLSL ES 3.00.
namespace engine::shaders {

// The per-instance model matrix, three rows of an affine matrix: put before the mesh and shadow vertex stages.
inline constexpr const char* INSTANCE_TRANSFORM = R"(
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
vec4 InstanceWorld(vec3 position)
{
    vec4 local = vec4(position, 1.0);
    return vec4(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local), 1.0);
}
)";

// Instanced meshes: lit with a directional light, shadows, hemisphere ambient, rim light and fog; or unlit.
// Per instance: the model matrix as three rows (an affine matrix), colour, rim (colour times intensity; power)
// and flags (lit, receives shadows, the sign of the model's determinant). The rim light is built only with
// RIM_LIGHT defined and the shadow lookup only with SHADOWS: most meshes have no rim, some frames no shadows,
// and a software driver shades every line of the program for every pixel, used or not.
inline constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iRim;
layout(location = 8) in vec4 iFlags;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vRim;
flat out vec4 vFlags;
out vec4 vShadow;
void main()
{
    vec4 world = InstanceWorld(aPosition);
    // The cofactors of the model's 3 x 3 part turn normals like its inverse transpose, without an inverse.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vNormal = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal * iFlags.z;
    vWorld = world.xyz;
    vColor = iColor;
    vRim = iRim;
    vFlags = iFlags;
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Shadow dims only the directional term, so ambient and rim light survive in full shadow, and
// points outside the light's volume count as lit. The 0.0015 taken off the depth keeps a surface
// from shadowing itself. uToLight is used as it comes and must have unit length. Fog also covers
// unlit meshes: with uFog = (10, 50, 0.8), a point 30 away gets 20 / 40 * 0.8 = 0.4 of the fog
// colour. The max() guards the division when both distances are equal.
inline constexpr const char* MESH_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vRim;
flat in vec4 vFlags;
in vec4 vShadow;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;

float Lightness()
{
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // One lookup: the comparison sampler filters linearly, which softens the edge over a texel.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}

void main()
{
    vec3 color = vColor.rgb;
    vec3 toCamera = uCameraPosition - vWorld;
    if (vFlags.x > 0.5) {
        vec3 n = normalize(vNormal);
        float facing = max(dot(n, uToLight), 0.0);
#ifdef SHADOWS
        float lit = facing > 0.0 && vFlags.y > 0.5 ? mix(1.0, Lightness(), uShadowStrength) : 1.0;
#else
        float lit = 1.0;
#endif
        // Faces turned down get less of the sky: cheap ambient occlusion that makes shapes read.
        float hemisphere = mix(0.55, 1.0, n.y * 0.5 + 0.5);
        vec3 light = uAmbient * hemisphere + uLightColor * facing * lit;
        color = color * light;
#ifdef RIM_LIGHT
        float fresnel = pow(1.0 - max(dot(n, normalize(toCamera)), 0.0), vRim.a);
        color += vRim.rgb * fresnel;
#endif
    }
    float fog = clamp((length(toCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

inline constexpr const char* SHADOW_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main()
{
    gl_Position = uLightViewProjection * InstanceWorld(aPosition);
}
)";

// The rasteriser takes depth from gl_Position without help from this stage; the constant only
// gives the declared output a defined value.
inline constexpr const char* SHADOW_FRAGMENT = R"(
layout(location = 0) out vec4 fragColor;
void main()
{
    fragColor = vec4(1.0);
}
)";

// A full-screen triangle showing the sky gradient in the view direction.
inline constexpr const char* SKY_VERTEX = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far point's direction from the eye, kept homogeneous: it is linear across the screen, so the corners'
    // values interpolate to each pixel's exactly, and the fragments need no unprojection.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = (far.xyz - uCameraPosition * far.w) * sign(far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec3 direction = normalize(vRay);
    float y = clamp(direction.y, -1.0, 1.0);
    // One pow for both halves: a software driver evaluates both sides of a choice.
    float t = pow(abs(y), uExponent);
    fragColor = vec4(mix(uHorizon, y >= 0.0 ? uTop : uBottom, t), 1.0);
}
)";

// Camera-facing soft discs.
inline constexpr const char* PARTICLE_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main()
{
    vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// vCorner is twice the corner attribute, so corners at ±0.5 put the disc's rim, length 1, on the
// quad's edges. Alpha is full up to 0.55 and fades to nothing at 1; at 0.775 it is half.
// Discarding at 0.004, about one step of an 8-bit channel, spares blending pixels that would
// hardly show.
inline constexpr const char* PARTICLE_FRAGMENT = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main()
{
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
    if (alpha <= 0.004)
        discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// Coloured triangles in world space (trails).
inline constexpr const char* COLOR_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main()
{
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Neither light nor fog is applied, and the colour is not multiplied by alpha, so blending has to
// do that. Differing alpha at a triangle's vertices gives a smooth fade.
inline constexpr const char* COLOR_FRAGMENT = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main()
{
    fragColor = vColor;
}
)";

// Textured, tinted quads of the interface; single-channel textures (glyphs, shapes) are swizzled to alpha.
inline constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// One product serves every kind of quad: a white texel leaves the vertex colour as it is, and a
// mask texel (1, 1, 1, m) scales only its alpha. A mask of 0.5 under a colour with alpha 0.6 gives
// 0.3 with the same rgb.
inline constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// A texture drawn over the whole viewport: one texel a pixel when the sizes match (with nearest filtering, an exact
// copy), stretched otherwise. Drawn rather than blitted: software drivers blit far slower than they draw.
inline constexpr const char* COPY_VERTEX = R"(
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* COPY_FRAGMENT = R"(
uniform sampler2D uSource;
// The viewport's origin and size in the target's pixels.
uniform vec4 uRect;
layout(location = 0) out vec4 fragColor;
void main()
{
    fragColor = texture(uSource, (gl_FragCoord.xy - uRect.xy) / uRect.zw);
}
)";

} // namespace engine::shaders
