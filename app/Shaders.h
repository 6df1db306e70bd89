#pragma once
// GLSL sources of the scene and UI programs.
namespace app::shaders {

// World geometry, sprites and particles share one program; uniforms pick the look.
// Lit surfaces are shaded once per triangle (the low-poly look, and cheap in software GL): meshes
// arrive with every triangle's own face normal, the light is worked out per vertex and not
// interpolated. The normal is turned to face the viewer, so open meshes and either winding shade
// alike.
inline constexpr const char* kSceneVertex = R"(#version 330 core
const int kMaxLights = 8;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform int uLit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];   // xyz position, w type (0 spot, 1 directional, 2 point)
uniform vec4 uLightDirection[kMaxLights];  // xyz direction the light shines, w cosine of the half cone
uniform vec4 uLightColor[kMaxLights];      // rgb colour times intensity, w range
out vec2 vUv;
out vec4 vColor;
flat out vec3 vLight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
  if (uLit == 0) {
    vLight = vec3(1.0);
    return;
  }
  vec3 n = normalize(uNormalMatrix * aNormal);
  if (dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
  vec3 light = uAmbient;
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
    light += uLightColor[i].rgb * (max(dot(n, toLight), 0.0) * reach);
  }
  vLight = light;
}
)";

inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec3 vLight;
uniform vec4 uColor;
uniform int uTextured;  // 0: the colour alone (saves a texture read per pixel in software GL)
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uTextured != 0) base *= texture(uTexture, vUv);
  fragColor = vec4(base.rgb * vLight, base.a);
}
)";

}  // namespace app::shaders
