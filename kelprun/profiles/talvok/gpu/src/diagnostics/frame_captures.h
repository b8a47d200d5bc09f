#pragma once
#include <string>

#include "talvok/gpu/frame_steps.h"
#include "kelprun/types.h"
#include "talvok/gpu/framebuffer_read.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The frame is on the screenshot schedule.
bool screenshot_scheduled(kelprun::u64 frame);

// "frame_" + the frame number padded with zeros to at least six digits + ".png".
std::string frame_dump_name(kelprun::u64 frame);

// Writes the displayed frame as frame_NNNNNN.png in the screenshot folder, with the overlay laid
// over it when meter shots are on; nothing when the frame cannot be read, and a failed write
// is silent.
void frame_dump(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format);

// The frame end's step that writes user memory to the files TALVOK_MEMORY_DUMP names.
void memory_dump_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown);

}  // namespace talvok
