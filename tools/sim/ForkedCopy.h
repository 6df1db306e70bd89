#pragma once
// Tries from a saved state by copying the whole process: fork() gives a child that goes on from
// the caller's exact state (scene, physics, navigation, tweens, random draws, input), which no
// replay from the launch has to rebuild. The child's answer comes back through a pipe; the
// caller's own state is untouched, so it can make another copy from the same point.
#include <functional>
#include <string>

namespace sim {

class ForkedCopy {
 public:
  // Runs `work` in a copy of this process and waits for it. True with `answer` set to what
  // `work` returned; false with `error` set when no copy could be made or it died unanswered.
  // The copy ends without running destructors: the files and folders of the run stay the
  // caller's.
  static bool Run(const std::function<std::string()>& work, std::string& answer, std::string& error);

  // CPU seconds spent so far by this process, by the copies it has waited for, and by its
  // ancestors up to the moment this copy was made: the effort of one search over all its copies.
  static double CpuSeconds();
};

}  // namespace sim
