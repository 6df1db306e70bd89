#pragma once
// Frame clocks of the current Runtime. During FixedUpdate and the physics step DeltaTime()
// reads the fixed step.
namespace engine::Time {

float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float time();               // scaled game time since start
float unscaledTime();
float fixedTime();
float realtimeSinceStartup();  // the driving clock (virtual in headless runs)
int frameCount();
float timeScale();
void SetTimeScale(float scale);
float maximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
bool inFixedTimeStep();

}  // namespace engine::Time
