#pragma once
#include "device/vulkan_state.h"

// The 2D exact path's objects: made once at start-up, its textures kept until the GE's
// texture cache is cleared.
namespace talvok {

// Every object of the path, in order; sets `batch.ready`. False at the first failure.
bool create_2d_pipeline();
// Textures, target, buffers, pipeline, layouts, pools, sampler, pass and fence; clears `ready`.
void destroy_batch_resources();
// Every 2D texture goes and the texture pool is reset (the device must be idle).
void drop_batch_textures();
// A texture of that size with a set from the pool; false (with its message) when it cannot.
bool make_batch_texture(BatchTexture& texture, int width, int height, VkDescriptorPool pool);
void destroy_batch_texture(BatchTexture& texture);

}  // namespace talvok
