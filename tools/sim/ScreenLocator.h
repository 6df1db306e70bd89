#pragma once
// Where on the screen a named UI object is, so a script can click it.
#include <string>

#include "engine/core/Math.h"

namespace sim {

// The centre of the object's screen rectangle, in engine screen pixels. False with `why` set when
// there is no such active object or it is not on a canvas.
bool ScreenPointOf(const std::string& objectPath, engine::Vector2& out, std::string& why);

}  // namespace sim
