/*
 * Passes the live graphics settings to the Vulkan renderer as one positional list, so their order
 * must match the receiving type's fields.
 */
#include "talvok/gpu/vulkan_settings.h"

#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

void hand_graphics_to_vulkan(const Settings& live) {
  vulkan_set_graphics({live.graphics, live.graphics_contrast, live.graphics_saturation, live.graphics_warmth,
                       live.graphics_sharpen, live.graphics_bloom, live.graphics_occlusion, live.graphics_anisotropic,
                       live.graphics_msaa});
}

}  // namespace talvok
