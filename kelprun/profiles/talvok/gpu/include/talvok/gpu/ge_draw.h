#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Draws beyond this many records (or states) are flushed within the command that added them.
inline constexpr kelprun::u64 kDrawListLimit = 200000;

// The primitive command: advances the vertex or index address, and on a drawn frame turns the
// primitive into draw records of the frame's draw list.
void ge_draw(kelprun::Runtime& runtime, kelprun::u32 word);

// The host bytes of a guest range when all of it lies in guest memory (a range across the end
// of RAM or of the video memory's mirror is not), else null.
const kelprun::u8* guest_range_view(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u64 length);

// Draws the frame's pending lists (the software rasterizer) and empties them and the ranges.
void flush_draws(kelprun::Runtime& runtime);

}  // namespace talvok
