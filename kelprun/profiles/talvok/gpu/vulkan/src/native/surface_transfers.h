#pragma once
#include "device/vulkan_state.h"

// The ways a surface's picture leaves its image: into another surface, into host memory at once,
// or through one of the readback slots, whose download runs while the host goes on. Each refuses
// a surface that is missing or was never drawn. The callers have waited for the submissions.
namespace talvok {

bool copy_surface_image(u32 source, u32 target);
bool download_surface(u32 id, void* destination, u64 length);
// The slot (0 to 3) whose download was submitted, or -1.
int start_surface_readback(u32 id);
// Waits for a busy slot and hands out its pixels (valid until the slot is used again); null
// for a slot that is not 0 to 3 or not busy.
const u16* finish_surface_readback(int slot);
// A copy of a drawn colour surface as a texture of the current generation: its id, 0 on a
// refusal. Left running; the caller has freed the current command set.
int surface_as_texture(u32 id);
// Waits for busy slots and destroys them (the renderer stops).
void destroy_readback_slots();

}  // namespace talvok
