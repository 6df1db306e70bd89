#pragma once
// GLSL sources of the scene and UI programs.
namespace app::shaders {

// World geometry, sprites and particles share one program; uniforms pick the look.
inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Lit surfaces take the face normal from the screen-space slope of the world position: every
// triangle is shaded flat, whatever normals the mesh carries (the low-poly look), and the normal
// always faces the viewer, so open meshes and either winding shade alike.
inline constexpr const char* kSceneFragment = R"(#version 330 core
const int kMaxLights = 8;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];   // xyz position, w type (0 spot, 1 directional, 2 point)
uniform vec4 uLightDirection[kMaxLights];  // xyz direction the light shines, w cosine of the half cone
uniform vec4 uLightColor[kMaxLights];      // rgb colour times intensity, w range
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor * texture(uTexture, vUv);
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    int type = int(uLightPosition[i].w + 0.5);
    vec3 toLight;
    float reach = 1.0;
    if (type == 1) {
      toLight = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - vWorld;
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
  fragColor = vec4(base.rgb * light, base.a);
}
)";

}  // namespace app::shaders
