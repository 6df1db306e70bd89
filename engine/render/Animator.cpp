/*
 * Records each trigger in a fixed ring, counts it by name, then passes it to listeners. Ring
 * entries point at interned text, which stays put because each name has its own heap allocation.
 */
#include "engine/render/Animator.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace engine {

int Animator::Intern(const std::string& name) {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i]->text == name) return int(i);
  names_.push_back(std::make_unique<Name>(Name{name, 0}));
  return int(names_.size()) - 1;
}

void Animator::SetTrigger(const std::string& name) {
  if (!isActiveAndEnabled()) return;
  Name& n = *names_[size_t(Intern(name))];
  // Count and ring are updated before the event is raised, so a listener that queries the animator
  // already sees this trigger.
  ++n.count;
  ring_[next_] = AnimatorTriggerRecord{&n.text, Time::frameCount(), double(Time::time())};
  next_ = (next_ + 1) % kRecordSize;
  if (size_ < kRecordSize) ++size_;
  onTrigger.Raise(n.text);
}

std::vector<AnimatorTriggerRecord> Animator::FiredTriggers() const {
  std::vector<AnimatorTriggerRecord> out;
  out.reserve(size_);
  // Before the ring fills this gives 0 (next 3, size 3); once full it gives next_, the oldest
  // entry.
  const size_t first = (next_ + kRecordSize - size_) % kRecordSize;
  for (size_t i = 0; i < size_; ++i) out.push_back(ring_[(first + i) % kRecordSize]);
  return out;
}

int Animator::TriggerCount(const std::string& name) const {
  for (const auto& n : names_)
    if (n->text == name) return n->count;
  return 0;
}

const std::string& Animator::lastTrigger() const {
  static const std::string none;
  if (size_ == 0) return none;
  return *ring_[(next_ + kRecordSize - 1) % kRecordSize].name;
}

// Names stay interned, so pointers in records handed out earlier remain valid.
void Animator::ClearRecord() {
  size_ = 0;
  next_ = 0;
  for (auto& n : names_) n->count = 0;
}

TIPTOE_COMPONENT(Animator, Behaviour) { type.Field("speed", &Animator::speed); }

}  // namespace engine
