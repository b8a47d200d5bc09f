#pragma once
#include "talvok/settings/settings.h"

namespace talvok {

// The settings' graphics keys handed to the Vulkan renderer (kept until it starts).
void hand_graphics_to_vulkan(const Settings& live);

}  // namespace talvok
