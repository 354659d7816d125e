#pragma once
// GLSL of the built-in shaders, written without a #version line: gl::Shader puts the dialect's
// prefix in front, so the same text compiles as GL 3.3 core and GLES 3.0. Each program is
// VERTEX (with SKINNED defined or not) and FRAGMENT_COMMON followed by one fragment body.
//
// Uniforms the renderer sets: uModel, uViewProj, uBones[MAX_BONES] (skinned: each bone's
// localToWorld times its bind pose), uCameraPosition, uLightDirection (toward the light),
// uLightColor (colour times intensity, black without a light), uAmbient, uTime (seconds of
// game time) and uViewport (the camera's pixel rectangle in the framebuffer). Material
// properties keep their Unity names ("_Color"); a texture "_X" has its scale and offset in
// "_X_ST" (xy scale, zw offset), as in Unity.
namespace engine::shaders {

inline constexpr const char* VERTEX = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in float aBone;
uniform mat4 uModel;
uniform mat4 uViewProj;
#ifdef SKINNED
uniform mat4 uBones[MAX_BONES];
#endif
out vec3 vWorldPosition;
out vec3 vObjectPosition;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
#ifdef VERTEX_LIGHT
in vec3 aNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec3 vLight;
#endif
void main() {
#ifdef VERTEX_LIGHT
    // World-space face normals in the mesh (merged still geometry): the light of the facet.
    vLight = uAmbient + uLightColor * max(dot(aNormal, uLightDirection), 0.0);
#endif
#ifdef SKINNED
    mat4 model = uBones[clamp(int(aBone + 0.5), 0, MAX_BONES - 1)];
#else
    mat4 model = uModel;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vObjectPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
    vClip = gl_Position;
}
)";

// Characters drawn together (CrowdBatch): each vertex carries the face normal of its triangle
// (in mesh space, lit per facet here) and names its bone and its material slot as
// records of uSkin, a float texture of SKIN_WIDTH texels a row, four texels a record. A bone
// record is its matrix by columns; a slot record is the colour, then the slot's rectangle in
// the atlas (xy scale, zw offset).
inline constexpr int SKIN_WIDTH = 1024;
inline constexpr const char* CROWD_VERTEX = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in float aBone;
in float aSlot;
in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform highp sampler2D uSkin;
out vec3 vWorldPosition;
out vec3 vObjectPosition;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
flat out vec4 vSlotColor;
flat out vec4 vAtlasRect;
flat out vec3 vLight;
vec4 Texel(int record, int row) {
    int texel = record * 4 + row;
    return texelFetch(uSkin, ivec2(texel % SKIN_WIDTH, texel / SKIN_WIDTH), 0);
}
void main() {
    int bone = int(aBone + 0.5);
    mat4 model = mat4(Texel(bone, 0), Texel(bone, 1), Texel(bone, 2), Texel(bone, 3));
    int slot = int(aSlot + 0.5);
    vSlotColor = Texel(slot, 0);
    vAtlasRect = Texel(slot, 1);
    vec4 world = model * vec4(aPosition, 1.0);
    // The facet's normal (the mesh's face normal through the bone's cofactor matrix, which
    // keeps it upright under scaling and points it at the viewer under a mirror) lights it.
    mat3 m = mat3(model);
    vec3 normal = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
    vLight = uAmbient + uLightColor * max(dot(normal, uLightDirection), 0.0);
    vWorldPosition = world.xyz;
    vObjectPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
    vClip = gl_Position;
}
)";

// Flat shading: the face normal from the screen-space derivatives of the world position, so
// every triangle is shaded as one flat facet whatever normals the mesh carries; with
// VERTEX_LIGHT the mesh's normals are its world-space face normals and the vertex shader
// lights the facet. Derivatives
// run along window x and y, and the world is left-handed: cross(dy, dx) points out of a front
// face, toward the viewer. The derivative of the clip-space height (upward along window y) sets
// the sign: Mesa's llvmpipe can take derivatives along y downward for a program that drew into
// a render texture before it draws to the window, turning every normal away from the viewer.
inline constexpr const char* FRAGMENT_COMMON = R"(
in vec3 vWorldPosition;
in vec3 vObjectPosition;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTime;
uniform vec4 uViewport;
out vec4 fragColor;

vec3 FaceNormal() {
    float up = sign(dFdy(vClip.y / vClip.w));
    return normalize(cross(dFdy(vWorldPosition), dFdx(vWorldPosition))) * up;
}
#ifdef VERTEX_LIGHT
flat in vec3 vLight;
vec3 Lighting() {
    return vLight;
}
#else
vec3 Lighting() {
    return uAmbient + uLightColor * max(dot(FaceNormal(), uLightDirection), 0.0);
}
#endif
vec2 Transformed(vec2 uv, vec4 st) {
    return uv * st.xy + st.zw;
}
// A material without a _MainTex gets the variant with WHITE_MAIN_TEX: white, as an unset
// texture samples, without the cost of sampling it.
#ifdef WHITE_MAIN_TEX
#define MainTexture(uv) vec4(1.0)
#else
#define MainTexture(uv) texture(_MainTex, uv)
#endif
)";

inline constexpr const char* LIT = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
    vec4 albedo = vColor * _Color * MainTexture(Transformed(vUv, _MainTex_ST));
    fragColor = vec4(albedo.rgb * Lighting(), albedo.a);
}
)";

// Unlit, and Transparent (the same colour, alpha-blended).
inline constexpr const char* UNLIT = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
    fragColor = vColor * _Color * MainTexture(Transformed(vUv, _MainTex_ST));
}
)";

// _MainTex at the fragment's place in the camera's viewport (a render texture seen "through"
// the mesh: its own alpha is not used, so its background shows too), shown where the _Mask
// texel at the mesh's UV is white and opaque and hidden where it is black or transparent.
inline constexpr const char* SCREEN_MASKED = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Mask;
uniform vec4 _Mask_ST;
void main() {
    vec2 screenUv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
    vec3 picture = texture(_MainTex, Transformed(screenUv, _MainTex_ST)).rgb;
    vec4 mask = texture(_Mask, Transformed(vUv, _Mask_ST));
    vec4 tint = vColor * _Color;
    fragColor = vec4(picture * tint.rgb, tint.a * mask.r * mask.a);
}
)";

// Lit; along the axis _Axis (0 x, 1 y, 2 z; object space, or world space when _WorldSpace is
// 1): with _Threshold 0, _Color up to _FillRate of the way from _Min to _Max and the flat
// _EmptyColor beyond (no vertex colour or texture: a silhouette); with _Threshold 1, _FillRate
// is a coordinate on that axis and _Color is drawn from it toward _Max (so a threshold at _Max
// fills nothing and one at _Min everything).
inline constexpr const char* FILL = R"(
uniform vec4 _Color;
uniform vec4 _EmptyColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _Min;
uniform float _Max;
uniform float _FillRate;
uniform float _WorldSpace;
uniform float _Axis;
uniform float _Threshold;
void main() {
    vec3 p = _WorldSpace > 0.5 ? vWorldPosition : vObjectPosition;
    float c = _Axis < 0.5 ? p.x : (_Axis < 1.5 ? p.y : p.z);
    bool filled;
    if (_Threshold > 0.5) {
        filled = _Max >= _Min ? c >= _FillRate : c <= _FillRate;
    } else {
        float range = _Max - _Min;
        float t = abs(range) > 1e-6 ? (c - _Min) / range : 0.0;
        filled = t <= _FillRate;
    }
    vec4 albedo = filled ? vColor * _Color * MainTexture(Transformed(vUv, _MainTex_ST)) : _EmptyColor;
    fragColor = vec4(albedo.rgb * Lighting(), albedo.a);
}
)";

// Additive; the texture scrolls along v by time x _Speed.
inline constexpr const char* BEAM = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Noise;
uniform vec4 _Noise_ST;
uniform float _Speed;
void main() {
    vec2 uv = Transformed(vUv, _MainTex_ST) + vec2(0.0, uTime * _Speed);
    vec2 noiseUv = Transformed(vUv, _Noise_ST) - vec2(uTime * _Speed, 0.0);
    fragColor = vColor * _Color * texture(_MainTex, uv) * texture(_Noise, noiseUv);
}
)";

// Scan lines over a masked screen: _Color where the _MainTex mask is white, in bands along v
// that roll upward by time x _Speed, _LineCount of them across the mesh; _lineAlpha fades the
// whole effect.
inline constexpr const char* SCAN_LINES = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _lineAlpha;
uniform float _LineCount;
uniform float _Speed;
void main() {
    vec4 mask = texture(_MainTex, Transformed(vUv, _MainTex_ST));
    float band = 0.5 + 0.5 * sin((vUv.y * _LineCount - uTime * _Speed) * 6.2831853);
    vec4 tint = vColor * _Color;
    fragColor = vec4(tint.rgb, tint.a * mask.r * mask.a * band * band * _lineAlpha);
}
)";

// Depth, and a rim of _Color whose alpha grows toward the silhouette (_FresnelPower): with
// _Color's alpha at 0 nothing shows but what the depth hides.
inline constexpr const char* INVISIBLE = R"(
uniform vec4 _Color;
uniform float _FresnelPower;
void main() {
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    float facing = clamp(abs(dot(FaceNormal(), toEye)), 0.0, 1.0);
    fragColor = vec4(_Color.rgb, _Color.a * pow(1.0 - facing, max(_FresnelPower, 0.001)));
}
)";

// The crowd's slots, in two programs: the Lit ones as Lit (opaque: no blending, no discard,
// so hidden fragments fail the depth test before shading), and with TRANSPARENT_SLOTS the
// others as Transparent, blended over what was drawn before them (the bodies). Texels the
// blend would not show write no depth either. With WHITE_MAIN_TEX no slot drawn is textured.
inline constexpr const char* CROWD = R"(
uniform sampler2D uAtlas;
flat in vec4 vSlotColor;
flat in vec4 vAtlasRect;
flat in vec3 vLight;
void main() {
#ifdef WHITE_MAIN_TEX
    vec4 albedo = vColor * vSlotColor;
#else
    vec4 albedo = vColor * vSlotColor * texture(uAtlas, clamp(vUv, 0.0, 1.0) * vAtlasRect.xy + vAtlasRect.zw);
#endif
#ifdef TRANSPARENT_SLOTS
    if (albedo.a < 0.5 / 255.0) discard;
    fragColor = albedo;
#else
    fragColor = vec4(albedo.rgb * vLight, 1.0);
#endif
}
)";

}  // namespace engine::shaders
