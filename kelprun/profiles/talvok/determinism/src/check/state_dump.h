#pragma once
#include <filesystem>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Writes ram.bin, vram.bin, cpu.bin and cpu.txt into the folder (made with its parents), each
// replacing an older file; logs each file that cannot be written, or the dump's line when all
// were.
void dump_determinism_state(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& ctx,
                            const std::filesystem::path& folder, kelprun::u64 frame);

}  // namespace talvok
