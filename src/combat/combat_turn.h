// The naval and ground combat steps of the turn end.
#pragma once

#include "combat/battle_summary.h"
#include "combat/damage_control.h"
#include "combat/landings.h"
#include "combat/surface_encounter.h"
