#pragma once
// The closest any guard's cone came to seeing the character while the level ran: the solver's
// margin in distance, and the moment the contact sheet shows.
#include <limits>
#include <string>

namespace sim {

struct ClosestCone {
  float distance = std::numeric_limits<float>::infinity();  // FieldOfView::DistanceOutOfSight, m
  double time = 0;
  std::string guard;

  // Looks at every cone now, while a level is being played.
  void Measure(double now);
};

}  // namespace sim
