#pragma once
// The tween module of a Runtime: a pool of tween records, advanced in phase 8 of every frame
// ("tweens and delayed calls advance"). Game code uses Tween:: and Sequence; this class is the
// machinery behind them.
//  - Records live in fixed chunks and are reused, so creating and finishing tweens in a steady
//    frame allocates nothing once the pool has grown to the frame's needs.
//  - A tween first advances in the frame it was made in, by zero seconds (start values are read
//    then), and by the frame's delta from the next frame on; scaled or unscaled per tween.
//  - Callbacks may start, kill or complete any tween, their own included: killed records are
//    freed only when no tween code is running.
//  - A tween whose target (or link) object is destroyed is killed silently: no callbacks.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

class TweenManager : public EngineModule {
 public:
  TweenManager();
  ~TweenManager() override;
  static TweenManager& Current();

  // A new record of `kind`, playing, with the default ease, aimed at `target` (may be null);
  // returns its slot.
  uint32_t Create(TweenKind kind, float duration, const Object* target);
  // Gives a record the identifier Kill and IsTweening match (none when `hasId` is false).
  void SetId(uint32_t slot, bool hasId, int64_t id);
  // The live record behind a handle, or null once it is killed or completed.
  TweenRecord* Find(uint32_t slot, uint32_t generation);
  TweenRecord& At(uint32_t slot) { return chunks_[slot >> kChunkBits][slot & kChunkMask]; }

  void AdvanceTweens() override;
  // One advance with explicit clocks (what AdvanceTweens does with the frame's Time).
  void Advance(float scaledDelta, float unscaledDelta, int frame);

  // Kills one record (and its nested tweens); with `complete`, a finite tween first jumps to its
  // end, delivering its callbacks. Endless tweens are killed where they stand.
  void Kill(uint32_t slot, bool complete);
  void Complete(uint32_t slot);
  // Moves a record to `seconds` into its playback (delay excluded), pausing it unless `andPlay`.
  void Goto(uint32_t slot, float seconds, bool andPlay);

  // Top-level tweens (not those nested in sequences) matching an identifier and/or a target.
  int KillMatching(int64_t key, bool matchTargets, bool complete);
  bool IsTweeningMatching(int64_t key, bool matchTargets) const;
  int KillAll(bool complete);
  // Top-level tweens alive now (killed ones excluded).
  int ActiveCount() const;

  // Whether the record's target, link and tracked material all live; `target` is its target
  // object then (null for a record without one).
  bool Resolve(const TweenRecord& r, Object*& target) const {
    target = tween_targets::Target(r);
    if (r.targetGeneration != 0 && !target) return false;
    if (r.hasLink && !ObjectRegistry::Instance().Resolve(r.linkSlot, r.linkGeneration)) return false;
    return !(r.materialTracked && r.materialLife.expired());
  }
  bool TargetAlive(const TweenRecord& r) const {
    Object* target;
    return Resolve(r, target);
  }
  // Stops a record without callbacks: a top-level one (and its nested tweens) is freed once no
  // tween code runs; a nested one is skipped by its sequence and freed with it. Call inside Busy.
  void MarkKilled(uint32_t slot);
  // Nests record `child` in sequence `parent`, which drives its clock from now on.
  void Adopt(uint32_t child, uint32_t parent);
  void Shutdown() override;

 private:
  friend class TweenPlayback;
  static constexpr uint32_t kChunkBits = 8;
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  static constexpr uint32_t kChunkMask = kChunkSize - 1;

  struct Busy {  // marks tween code running; the outermost exit frees what was killed inside
    explicit Busy(TweenManager& m) : manager(m) { ++manager.busy_; }
    ~Busy() {
      if (--manager.busy_ == 0) manager.Flush();
    }
    TweenManager& manager;
  };

  // Seconds since record `r` was created once this frame's step is taken.
  static double NextElapsed(const TweenRecord& r, float scaledDelta, float unscaledDelta, int frame);
  // Whether the rotation that started record `r` (active_[index], no callbacks) writes this frame
  // is overwritten before anything can read it.
  bool RotationOverwritten(const TweenRecord& r, size_t index, float scaledDelta, float unscaledDelta, int frame) const;
  void Discard(uint32_t slot);
  void Flush();
  void Release(uint32_t slot);
  bool Matches(const TweenRecord& r, int64_t key, bool matchTargets) const;

  // What a search by identifier or target compares first, by slot: 16 bytes a record instead of
  // the record itself. kNoKey where a record has none; only a key that matches sends the search to
  // the record (which may be stopped, or hold kNoKey as its identifier).
  struct MatchKeys {
    int64_t id, target;
  };
  static constexpr int64_t kNoKey = std::numeric_limits<int64_t>::min();
  bool MayMatch(uint32_t slot, int64_t key, bool matchTargets) const {
    const MatchKeys& k = keys_[slot];
    return k.id == key || (matchTargets && k.target == key);
  }

  std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
  std::vector<MatchKeys> keys_;
  uint32_t slotCount_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;       // top-level records in creation order
  std::vector<uint32_t> pendingFree_;  // killed, freed at the next Flush
  std::vector<std::vector<SequenceItem>> spareTimelines_;  // emptied timelines of finished sequences
  int busy_ = 0;
  bool adopted_ = false;  // a record became a child since the last Flush: active_ lists it still
};

}  // namespace engine
