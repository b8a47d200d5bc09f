#pragma once
#include <span>
#include <string>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The bytes a hash line and a dump cover: the 32 MiB of guest RAM, the 2 MiB of video memory
// and the kernel's serialized state for the current registers.
struct MachineState {
  std::span<const kelprun::u8> ram;
  std::span<const kelprun::u8> vram;
  std::vector<kelprun::u8> cpu;
};
MachineState machine_state(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& ctx);

// One hash-log line for the frame, and the log's header.
inline constexpr const char* kHashLogHeader = "frame,virtual_us,ram,vram,cpu,all,battle_frames\n";
std::string hash_log_line(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& ctx, kelprun::u64 frame);

}  // namespace talvok
