#pragma once
#include "talvok/gpu/draw_list.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Why the native path cannot draw the pending draw list (the first draw that rules it out),
// or null when it can: a target that is not 5551, a depth buffer of another row length or one
// that does not cover the target's rows, a blend mode Vulkan has no equal for.
const char* native_path_refusal(const FrameDrawLists& lists);

// Draws the pending draw list batch by batch with Vulkan's own rasterizer: with the keep path
// the targets stay on the GPU as native surfaces, else they are taken from host memory and
// written back; with verification on, the software rasterizer draws it too
// and the pixels are compared. In the 60 fps mode (kept, not verified) the in-between draw
// list is then drawn into the surfaces' second copies, which the copy set names. False when a
// batch of the main list failed: the native path is then off, and the draws not yet drawn are
// left in the list for software.
bool vulkan_native_frame();
// A batch of the native path or a download of its pixels failed: says so once, and the
// software renderer draws from here on.
void native_path_failed();
// The renderer is about to stop for good (its presents keep failing): every Vulkan path off,
// the kept pixels brought back where the device still answers, and the render scale brought
// down to what software draws.
void vulkan_given_up(kelprun::Runtime& runtime);
// One draw list, batch by batch: the main pass, or the in-between pass into the second copies
// (whose failure costs only the in-between picture).
bool vulkan_native_draws(DrawList& draws, const std::vector<DrawState>& states, bool in_between);

}  // namespace talvok
