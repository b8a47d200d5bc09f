#pragma once
#include "device/vulkan_state.h"

// Surfaces copied into textures that later draws sample. They outlive the submissions that read
// them by living in two generations: a texture made in GE frame n goes at the end of frame n + 1.
namespace talvok {

bool create_generation_pools();
// Appends a texture to the current generation; its id (the list's new length).
int add_surface_texture(const TextureImage& texture);
// The current generation's texture of that id and its pool; null when there is none.
TextureImage* surface_texture(u32 id);
// The frame end: the older generation is retired, the current one becomes the older.
void end_surface_texture_frame();
// Every surface texture goes, waiting for the device first (the surfaces are dropped).
void drop_surface_textures();
// At stop: the textures and both pools.
void destroy_surface_textures();

}  // namespace talvok
