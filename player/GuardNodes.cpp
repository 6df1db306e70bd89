/*
 * Registers the waypoint component, which has no fields to load.
 */
#include "player/GuardNodes.h"

#include "engine/data/Reflection.h"

TIPTOE_COMPONENT(GuardNodes, engine::Behaviour) {}
