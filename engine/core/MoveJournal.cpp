/*
 * Holds one process-wide list of moved transforms together with an epoch number. Entries are only
 * appended within an epoch, so a position in the list keeps its meaning until the epoch changes.
 */
#include "engine/core/MoveJournal.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
struct Journal {
  Journal() { entries.reserve(MoveJournal::kCapacity); }  // full room at once: no growth in a frame
  std::vector<Ref<Transform>> entries;
  uint64_t epoch = 1;
};
Journal& TheJournal() {
  static Journal journal;
  return journal;
}
}  // namespace

void MoveJournal::Record(Transform& moved) {
  Journal& j = TheJournal();
  // A full list is dropped whole: the 4097th record becomes entry 0 of a new epoch.
  if (j.entries.size() == kCapacity) Clear();
  j.entries.emplace_back(&moved);
}

const std::vector<Ref<Transform>>& MoveJournal::Entries() { return TheJournal().entries; }
uint64_t MoveJournal::Epoch() { return TheJournal().epoch; }

void MoveJournal::Clear() {
  Journal& j = TheJournal();
  j.entries.clear();
  ++j.epoch;
}

}  // namespace engine
