/*
 * Drops the decoded texture entries and the Vulkan renderer's textures in one call.
 */
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_cache.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

void clear_texture_cache() {
  gpu_state().textures.entries.clear();
  vulkan_drop_textures();
}

}  // namespace talvok
