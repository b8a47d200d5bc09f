#pragma once
#include "kelprun/types.h"

namespace talvok {

struct TextureLayout;

// With the keep path on: binds the Vulkan texture copied from the colour surface on the GPU
// that holds a 5551 texture's address, when its row length is the texture's buffer width at
// render scale. True when it bound one.
bool bind_vulkan_surface_texture(kelprun::u32 address, const TextureLayout& layout);

// The frame end's step: a frame that made surface textures ends the renderer's frame (their
// older generation goes) and lets go of a binding to one of them.
void end_surface_texture_frame_step();

}  // namespace talvok
