#pragma once
// GLSL sources of the scene and UI programs.
namespace app::shaders {

// World geometry, sprites and particles share one program; uniforms pick the look.
// Lit surfaces are shaded once per triangle (the low-poly look, and cheap in software GL): meshes
// arrive with every triangle's own face normal, the light is worked out per vertex and not
// interpolated. The normal is turned to face the viewer, so open meshes and either winding shade
// alike. The sun's share is kept apart, so the shadow map can darken it per pixel; far surfaces
// fade into the background colour.
inline constexpr const char* kSceneVertex = R"(#version 330 core
const int kMaxLights = 8;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uWorldToShadow;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform int uLit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uShadowLight;                  // the light whose share the shadow map darkens, -1: none
uniform vec4 uLightPosition[kMaxLights];   // xyz position, w type (0 spot, 1 directional, 2 point)
uniform vec4 uLightDirection[kMaxLights];  // xyz direction the light shines, w cosine of the half cone
uniform vec4 uLightColor[kMaxLights];      // rgb colour times intensity, w range
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
out vec3 vLocal;
out vec3 vFromEye;  // interpolated as a vector: a distance per vertex would haze the middle of a long floor
flat out vec3 vLight;
flat out vec3 vSun;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  vLocal = aPosition;
  vShadow = uWorldToShadow * world;
  vFromEye = world.xyz - uCameraPosition;
  gl_Position = uViewProjection * world;
  vSun = vec3(0.0);
  if (uLit == 0) {
    vLight = vec3(1.0);
    return;
  }
  vec3 n = normalize(uNormalMatrix * aNormal);
  if (dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
  // Sky above, a dimmer bounce from the floor below: tops read apart from sides.
  vec3 light = uAmbient * (0.85 + 0.3 * n.y);
  for (int i = 0; i < uLightCount; ++i) {
    int type = int(uLightPosition[i].w + 0.5);
    vec3 toLight;
    float reach = 1.0;
    if (type == 1) {
      toLight = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - world.xyz;
      float distance = length(d);
      toLight = d / max(distance, 1e-4);
      float fall = clamp(1.0 - distance / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
      reach = fall * fall;
      if (type == 0) {
        float c = dot(-toLight, uLightDirection[i].xyz);
        float edge = uLightDirection[i].w;
        reach *= smoothstep(edge, mix(edge, 1.0, 0.2), c);
      }
    }
    vec3 share = uLightColor[i].rgb * (max(dot(n, toLight), 0.0) * reach);
    if (i == uShadowLight) vSun += share;
    else light += share;
  }
  vLight = light;
}
)";

inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
in vec3 vLocal;
in vec3 vFromEye;
flat in vec3 vLight;
flat in vec3 vSun;
uniform vec4 uColor;
uniform int uTextured;  // 0: the colour alone (saves a texture read per pixel in software GL)
uniform sampler2D uTexture;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec2 uFog;  // distances where the far haze starts and where it is whole
uniform vec2 uRim;  // fans seen from their origin: x the share of the reach drawn as the rim, y the reach
out vec4 fragColor;
// One filtered tap: the depth texture's linear comparison blends the four nearest texels, which
// softens the edge by a texel; more taps cost too much per pixel in software GL.
float Lit() {
  vec3 c = vShadow.xyz / vShadow.w;
  // Shade keeps a little of the sun: soft, toy-like shadows rather than holes.
  return mix(0.3, 1.0, texture(uShadowMap, c));
}
void main() {
  vec4 base = uColor * vColor;
  if (uTextured != 0) base *= texture(uTexture, vUv);
  if (uRim.x > 0.0) {
    float r = length(vLocal.xz) / max(uRim.y, 1e-4);
    base.a = r > 1.0 - uRim.x ? min(1.0, base.a * 2.2) : base.a * mix(1.7, 0.7, r);
  }
  vec3 light = vLight;
  if (vSun != vec3(0.0)) light += vSun * (uShadows != 0 ? Lit() : 1.0);
  vec3 rgb = base.rgb * light;
  // No haze unless a range is set: the UI shares this program and leaves it unset.
  float haze = uFog.y > uFog.x ? clamp((length(vFromEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
  fragColor = vec4(mix(rgb, uFogColor, haze * haze), base.a);
}
)";

// Depth only, from the light: what casts a shadow.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace app::shaders
