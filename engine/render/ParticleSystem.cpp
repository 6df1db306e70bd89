/*
 * Simulates a particle effect on the CPU in a pool of fixed size, whose first count_ entries are
 * the live particles. Play, Pause, Stop and Simulate set the state, and Update passes the frame's
 * time to Advance. Advance cuts it into short steps, and in each one Integrate ages and moves the
 * particles before EmitOver works out how many new ones Spawn adds. An effect with nothing to do
 * leaves the frame's calls, so whatever may wake it calls ResumeUpdates first.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMaxStep = 0.05f;  // long advances are split so bursts and gravity stay right
// 2000 steps of 0.05 s make 100 s, and Advance drops any time beyond that.
constexpr int kMaxSteps = 2000;    // Simulate(1e9) must still end
}  // namespace

// Calls this system first, then every ParticleSystem below it in the hierarchy, parents before
// their children. Other systems on this same object are not visited.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& call) {
  call(*this);
  if (!withChildren) return;
  // Walks the transforms rather than collecting components, so that no list is allocated.
  struct Walker {
    static void Visit(Transform* t, F& f) {
      for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        for (const auto& c : child->gameObject()->components())
          if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
        Visit(child, f);
      }
    }
  };
  Walker::Visit(transform(), call);
}

// Fits the pool to maxParticles, with a negative value taken as 0. Shrinking cuts off the
// particles at the end: with 100 alive and a new limit of 40, count_ becomes 40. Spawn relies on
// the pool's size, so a changed limit takes effect only once this has run.
void ParticleSystem::EnsurePool() {
  const size_t size = size_t(std::max(maxParticles, 0));
  if (pool_.size() != size) {
    pool_.resize(size);
    count_ = std::min(count_, int(size));
  }
}

float ParticleSystem::Random01() {
  // Zero means not seeded yet; xorshift could never leave it. Without a randomSeed the instance id
  // is spread into one, so that effects side by side differ.
  if (rng_ == 0) rng_ = randomSeed ? randomSeed : uint32_t(GetInstanceID()) * 2654435761u + 1u;
  // xorshift32: small, fast and plenty for looks.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
  // never reached.
  return float(rng_ >> 8) / float(1u << 24);
}

// Rewinds the effect and drops its particles, but leaves state_ to the caller.
void ParticleSystem::Restart() {
  count_ = 0;
  time_ = 0;
  delayLeft_ = std::max(startDelay, 0.0f);
  rateCredit_ = 0;
  cycleDone_ = false;
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.ResumeUpdates();
    // Playing again while it plays changes nothing, and a paused effect goes on where it was. Only
    // a stopped one starts over, which also removes any particles still flying.
    if (p.state_ == State::Playing) return;
    if (p.state_ == State::Stopped) p.Restart();
    p.EnsurePool();
    p.state_ = State::Playing;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
    p.ResumeUpdates();  // its last particles fly on
    p.state_ = State::Stopped;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.count_ = 0;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // A stopped effect is left alone, so its last particles still fly to their end.
    if (p.state_ == State::Playing) p.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.count_ = 0; });
}

// Advances by hand and leaves the effect paused, so that Update does not move it on as well. With
// restart the time counts from the beginning, otherwise from where the effect stands.
void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  ForSelfAndChildren(withChildren, [seconds, restart](ParticleSystem& p) {
    p.ResumeUpdates();
    if (restart) p.Restart();
    p.EnsurePool();
    // A finished one-shot stays finished: stepping it on only moves its last particles.
    if (p.state_ != State::Stopped || !p.cycleDone_) p.state_ = State::Paused;
    p.Advance(std::max(seconds, 0.0f));
  });
}

// Adds particles at once in any state, past the delay, the rate and the bursts. Updates must
// resume because a stopped, empty effect has left the frame's calls. What does not fit the pool is
// dropped.
void ParticleSystem::Emit(int count) {
  ResumeUpdates();
  EnsurePool();
  Spawn(count);
}

// Also true while paused or waiting out the start delay, since particles are still to come.
bool ParticleSystem::isEmitting() const { return state_ != State::Stopped && !cycleDone_; }

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = false;
  // The walk hands out non-const systems, hence the cast; the callback only reads them.
  const_cast<ParticleSystem*>(this)->ForSelfAndChildren(withChildren, [&alive](ParticleSystem& p) {
    if (p.count_ > 0 || p.isEmitting()) alive = true;
  });
  return alive;
}

ParticleSystem::~ParticleSystem() {
  // The runtime may already be gone when the component dies, so it is asked for before its module.
  if (Runtime::HasCurrent())
    if (RenderWorld* world = Runtime::Current().Module<RenderWorld>()) world->Remove(this);
}

void ParticleSystem::Awake() { EnsurePool(); }

void ParticleSystem::OnEnable() {
  RenderWorld::Current().Add(this);
  // Only this system starts here: each child has its own playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  RenderWorld::Current().Remove(this);
  // Stopped rather than paused, so that a later Play begins the effect anew.
  state_ = State::Stopped;
  count_ = 0;
}

void ParticleSystem::Update() {
  // Paused effects are frozen (or driven by Simulate); stopped ones let their last particles fly.
  // Frozen or finished, it leaves the frame's calls until Play, Stop, Simulate or Emit.
  if (state_ == State::Paused || (state_ == State::Stopped && count_ == 0)) {
    PauseUpdates();
    return;
  }
  Advance(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Moves existing particles before emitting, so new ones stay at their birth place until the next
// step. A stopped effect still runs Integrate but emits nothing.
void ParticleSystem::Advance(float dt) {
  int steps = 0;
  while (dt > 0 && steps++ < kMaxSteps) {
    const float step = std::min(dt, kMaxStep);
    dt -= step;
    Integrate(step);
    if (state_ == State::Stopped) continue;
    float emitStep = step;
    // The delay may end within a step: with 0.02 s left and a step of 0.05 s, the remaining 0.03 s
    // already emit.
    if (delayLeft_ > 0) {
      const float wait = std::min(delayLeft_, emitStep);
      delayLeft_ -= wait;
      emitStep -= wait;
    }
    if (emitStep <= 0 || cycleDone_) continue;
    // The lower bound matters for looping: with a duration of 0 the loop below would subtract
    // nothing and never end.
    const float cycle = std::max(duration, 0.001f);
    float t = time_ + emitStep;
    // Splits a step that crosses the end of the cycle. With a duration of 1, time_ at 0.98 and a
    // step of 0.05, t is 1.03: it emits over 0.98 to 1, wraps, and then emits over 0 to 0.03.
    while (t >= cycle && !cycleDone_) {
      EmitOver(time_, cycle);
      if (looping) {
        t -= cycle;
        time_ = 0;
      } else {
        // No more emission until Restart clears this; the particles already born live on.
        cycleDone_ = true;
        time_ = cycle;
      }
    }
    if (!cycleDone_) {
      EmitOver(time_, t);
      time_ = t;
    }
  }
  // A finished one-shot effect stops by itself once its last particle is gone.
  if (state_ != State::Stopped && cycleDone_ && count_ == 0) state_ = State::Stopped;
}

void ParticleSystem::EmitOver(float from, float to) {
  if (to <= from) return;
  // Carries the fraction of a particle over to the next call. At a rate of 10 a step of 0.05 s
  // earns 0.5, so one particle appears every second step instead of none at all.
  rateCredit_ += std::max(rateOverTime, 0.0f) * (to - from);
  const int streamed = int(rateCredit_);
  rateCredit_ -= float(streamed);
  int count = streamed;
  for (const ParticleBurst& b : bursts)
    for (int c = 0; c < std::max(b.cycles, 1); ++c) {
      // A burst with time 0.2, cycles 3 and interval 0.1 fires at 0.2, 0.3 and 0.4; with interval
      // 0 all its cycles fire together.
      const float at = b.time + float(c) * std::max(b.interval, 0.0f);
      // The start counts and the end does not, so a burst on the border between two steps fires
      // once.
      if (at >= from && at < to) count += std::max(b.count, 0);
    }
  Spawn(count);
}

void ParticleSystem::Spawn(int count) {
  const Transform* t = transform();
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  // Kept below 90 degrees, where the tangent grows without bound.
  const float coneTan = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
  // A full pool ends the loop: new particles are dropped and living ones are never replaced.
  for (int i = 0; i < count && count_ < int(pool_.size()); ++i) {
    Vector3 position(0), direction(0, 0, 1);
    switch (shape) {
      case ParticleShape::Point: break;
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        // Uniform direction from a normal-ish draw: three uniform values, rejected outside the ball.
        Vector3 d;
        for (int tries = 0; tries < 8; ++tries) {
          d = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
          if (glm::dot(d, d) > 1e-4f && glm::dot(d, d) <= 1) break;
        }
        // If all eight tries missed the ball the last draw is used anyway; one too short to
        // normalise safely becomes forward.
        d = glm::dot(d, d) > 1e-8f ? glm::normalize(d) : Vec3::forward;
        if (shape == ParticleShape::Hemisphere && d.z < 0) d.z = -d.z;
        direction = d;
        position = d * shapeRadius * Random01();
        break;
      }
      case ParticleShape::Cone: {
        const float angle = Random01() * 6.2831853f;
        // The root spreads the points evenly over the disc: the inner half of the radius holds a
        // quarter of the area, and it is hit when the draw is below 0.25.
        const float r = std::sqrt(Random01());
        const Vector2 disc(std::cos(angle) * r, std::sin(angle) * r);
        position = Vector3(disc * shapeRadius, 0);
        // The same disc point sets place and direction, so a particle from the centre flies
        // straight along z and one from the rim leans out by the full shapeAngle.
        direction = glm::normalize(Vector3(disc * coneTan, 1));
        break;
      }
      case ParticleShape::Box:
        position = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * shapeBoxSize;
        break;
    }
    Particle& p = pool_[size_t(count_++)];
    const float speed = Draw(startSpeed);
    // In world space the transform is applied once, at birth, so moving the object later leaves
    // the particle behind. Local particles stay in the object's space.
    if (world) {
      p.position = t->TransformPoint(position);
      p.velocity = t->TransformDirection(direction) * speed;
    } else {
      p.position = position;
      p.velocity = direction * speed;
    }
    p.startSize = p.size = Draw(startSize);
    p.color = startColor;
    p.age = 0;
    // Integrate divides by the lifetime, so it must not be zero.
    p.lifetime = std::max(Draw(startLifetime), 0.001f);
  }
}

void ParticleSystem::Integrate(float dt) {
  // Where the particles fly, their colour and size are only seen: when nothing draws the world only
  // their ages go on, which decide when each dies and so when the effect ends, as they would drawn.
  const bool drawn = RenderWorld::Current().drawn();
  Vector3 gravity(0, -kGravity * gravityModifier * dt, 0);
  // Local particles keep their velocity in the object's space, so the world's downward pull is
  // turned into that space first.
  if (drawn && simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
  for (int i = 0; i < count_;) {
    Particle& p = pool_[size_t(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Filling the gap keeps the live particles in the first count_ entries without shifting the
      // rest, though their order changes. i stays where it is, because the particle moved in has
      // not been aged in this step yet.
      p = pool_[size_t(--count_)];  // the last one takes its place
      continue;
    }
    if (drawn) {
      p.velocity += gravity;
      p.position += p.velocity * dt;
      const float life = p.age / p.lifetime;
      p.color = glm::mix(startColor, endColor, life);
      // Computed from startSize each time, so the scaling does not pile up. With endSizeScale 0.5,
      // a particle halfway through its life has 0.75 of its first size.
      p.size = p.startSize * (1.0f + (endSizeScale - 1.0f) * life);
    }
    ++i;
  }
}

// ---- data ----

template <>
struct Codec<ParticleRange> {
  // Accepts a single number, or else two values read as min and max.
  static void Decode(const json& v, ParticleRange& out, DecodeContext& ctx) {
    if (v.is_number()) {
      out = ParticleRange(v.get<float>());
      return;
    }
    float f[2] = {out.min, out.max};
    detail::DecodeVec(v, f, 2, ctx);
    out = ParticleRange(f[0], f[1]);
  }
};

TIPTOE_ENUM(ParticleShape, {{"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}, {"Box", 4}});
TIPTOE_ENUM(ParticleSimulationSpace, {{"Local", 0}, {"World", 1}});

TIPTOE_STRUCT(ParticleBurst) {
  type.Field("time", &ParticleBurst::time);
  type.Field("count", &ParticleBurst::count);
  type.Field("cycles", &ParticleBurst::cycles);
  type.Field("interval", &ParticleBurst::interval);
}

// Keys and members are paired by hand, so a new setting needs a line of its own here to be
// registered.
TIPTOE_COMPONENT(ParticleSystem, Behaviour) {
  type.Field("duration", &ParticleSystem::duration);
  type.Field("looping", &ParticleSystem::looping);
  type.Field("playOnAwake", &ParticleSystem::playOnAwake);
  type.Field("startDelay", &ParticleSystem::startDelay);
  type.Field("startLifetime", &ParticleSystem::startLifetime);
  type.Field("startSpeed", &ParticleSystem::startSpeed);
  type.Field("startSize", &ParticleSystem::startSize);
  type.Field("startColor", &ParticleSystem::startColor);
  type.Field("endColor", &ParticleSystem::endColor);
  type.Field("endSizeScale", &ParticleSystem::endSizeScale);
  type.Field("gravityModifier", &ParticleSystem::gravityModifier);
  type.Field("maxParticles", &ParticleSystem::maxParticles);
  type.Field("simulationSpace", &ParticleSystem::simulationSpace);
  type.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  type.Field("rateOverTime", &ParticleSystem::rateOverTime);
  type.Field("bursts", &ParticleSystem::bursts);
  type.Field("shape", &ParticleSystem::shape);
  type.Field("shapeRadius", &ParticleSystem::shapeRadius);
  type.Field("shapeAngle", &ParticleSystem::shapeAngle);
  type.Field("shapeBoxSize", &ParticleSystem::shapeBoxSize);
  type.Field("randomSeed", &ParticleSystem::randomSeed);
  type.Field("material", &ParticleSystem::material);
}

}  // namespace engine
