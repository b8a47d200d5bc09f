#pragma once
// One iteration's input of the online lobby's screens lives with the lobby's other shared records.
#include "talvok/live_switches/lobby_screen_records.h"
