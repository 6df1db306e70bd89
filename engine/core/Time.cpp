/*
 * Reads and changes the clock values held by the current Runtime; nothing is stored here.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine::Time {

static TimeState& T() { return Runtime::Current().time(); }

float DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float FixedDeltaTime() { return T().fixedDeltaTime; }
// A zero or negative step is ignored and the previous one stays.
void SetFixedDeltaTime(float s) {
  if (s > 0) T().fixedDeltaTime = s;
}
// The stored clock stays a double; only the returned copy is narrowed to float.
float time() { return float(T().inFixedStep ? T().fixedTime : T().time); }
float unscaledTime() { return float(T().unscaledTime); }
float fixedTime() { return float(T().fixedTime); }
float realtimeSinceStartup() { return float(T().realtime); }
int frameCount() { return T().frameCount; }
float timeScale() { return T().timeScale; }
// Negative scales are clamped rather than ignored: -0.5 stores 0.
void SetTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
float maximumDeltaTime() { return T().maximumDeltaTime; }
void SetMaximumDeltaTime(float s) {
  if (s > 0) T().maximumDeltaTime = s;
}
bool inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine::Time
