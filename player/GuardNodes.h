#pragma once
// A waypoint of a walking guard: only its position matters.
#include "engine/core/Behaviour.h"

class GuardNodes : public engine::Behaviour {};
