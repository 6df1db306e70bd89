#pragma once
// A node of a module's path (hide point, fork or attack point). So far only its identity is
// needed; its trigger volume, attack area and diamond come with modules and nodes.
#include "engine/core/Behaviour.h"

class NodePosition : public engine::Behaviour {};
