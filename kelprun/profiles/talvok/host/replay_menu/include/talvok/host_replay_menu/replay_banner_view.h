#pragma once
#include "talvok/live_switches/feature_hooks.h"

namespace talvok {

// The replay player's status and the chosen speed as the overlay's banner shows them.
ReplayBanner replay_banner_view();

}  // namespace talvok
