#pragma once
// A particle effect simulated by the engine: bursts and steady streams of particles that fly, fall
// and fade. Particles live in a pool of `maxParticles` made once when the effect is woken; when it
// is full, new particles are dropped. While enabled and active the effect is listed in the
// RenderWorld for drawing.
//
// States: stopped -> Play() -> playing (advanced every frame) -> Stop() -> stopped. A stopped effect
// emits nothing, but its particles fly on until they die (unless stopped with StopEmittingAndClear).
// A non-looping effect emits for `duration` seconds and stops by itself once its last particle dies.
//  - Play() on a playing effect does nothing; on a paused one it resumes; otherwise it starts over.
//  - Simulate(t) advances by t seconds at once and leaves the effect paused, so the caller drives it
//    (effects stepped with physics); restart = true first clears it back to time 0. A finished
//    one-shot is not restarted by Simulate without restart.
//  - withChildren = true applies the call to the effects of child objects too.
//  - Disabling (or deactivating) the effect stops and clears it; with playOnAwake it plays again
//    whenever it is enabled.
// Draws use the effect's own random generator, so effects never shift the game's seeded draws.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Material;

// A value drawn uniformly in [min, max] for each particle. Data: a number, or [min, max].
struct ParticleRange {
  float min = 0;
  float max = 0;
  ParticleRange() = default;
  ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a number
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into each cycle of the effect, repeated `cycles` times
// `interval` seconds apart.
struct ParticleBurst {
  using TiptoeReflected = ParticleBurst;
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

enum class ParticleShape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3, Box = 4 };
enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  Color color;       // current colour (start colour faded towards the end colour over its life)
  float size = 1;    // current size
  float startSize = 1;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Behaviour {
 public:
  // ---- authored settings (set in data; changes apply to particles emitted afterwards) ----
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  ParticleRange startLifetime{5.0f};
  ParticleRange startSpeed{5.0f};
  ParticleRange startSize{1.0f};
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};     // colour at the end of a particle's life
  float endSizeScale = 1.0f;      // size at the end of its life, as a factor of its start size
  float gravityModifier = 0;      // multiplies (0, -9.81, 0)
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool useUnscaledTime = false;
  float rateOverTime = 10.0f;     // particles a second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;  // emitted along +Z for Cone and Hemisphere
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;                   // Cone: half angle in degrees
  Vector3 shapeBoxSize{1, 1, 1};
  uint32_t randomSeed = 0;                    // 0: derived from the instance id
  Material* material = nullptr;               // how the app draws the particles (an asset)

  // ---- control ----
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  // Emits `count` particles now, whatever the state.
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  // Playing or paused, and within the emitting part of its cycle.
  bool isEmitting() const;
  // Has live particles or is still going to emit (with its children when asked).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return count_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  std::span<const Particle> particles() const { return {pool_.data(), size_t(count_)}; }

  ~ParticleSystem() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F> void ForSelfAndChildren(bool withChildren, F&& call);
  void Restart();
  void Advance(float dt);
  void EmitOver(float from, float to);  // bursts and rate for the cycle interval [from, to)
  void Spawn(int count);
  void Integrate(float dt);
  void EnsurePool();
  float Random01();
  float Draw(const ParticleRange& r) { return r.min + (r.max - r.min) * Random01(); }

  State state_ = State::Stopped;
  std::vector<Particle> pool_;
  int count_ = 0;
  float time_ = 0;          // seconds into the cycle
  float delayLeft_ = 0;
  float rateCredit_ = 0;    // fractional particles carried from frame to frame
  bool cycleDone_ = false;  // a non-looping effect has passed its duration
  uint32_t rng_ = 0;
};

}  // namespace engine
