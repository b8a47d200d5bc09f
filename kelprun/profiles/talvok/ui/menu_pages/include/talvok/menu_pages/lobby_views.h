#pragma once
// The per-frame view records of the online lobby's screens live with the lobby's other shared
// records, below the lobby that fills them.
#include "talvok/live_switches/lobby_screen_view.h"
