#pragma once
#include <array>
#include <map>
#include <string>

#include "kelprun/types.h"
#include "talvok/gpu/draws_by_state.h"

namespace talvok {

// What the game asks of the GE over a range of frames (TALVOK_GE_STATS, TALVOK_GE_STATS_FRAMES).
struct GeCensus {
  bool on = false;
  kelprun::u64 first = 0;
  kelprun::u64 last = ~kelprun::u64{0};
  std::array<kelprun::u64, 256> commands{};
  std::array<kelprun::u64, 8> primitive_draws{};
  std::array<kelprun::u64, 8> primitive_vertices{};
  std::map<kelprun::u32, kelprun::u64> vertex_types;  // draws by vertex-type argument
  kelprun::u64 clear_draws = 0;
  std::array<kelprun::u64, 16> texture_formats{};  // textured draws by texture format
  kelprun::u64 untextured_draws = 0;
  std::array<kelprun::u64, 4> framebuffer_formats{};
  kelprun::u64 transfers = 0;
  std::map<std::string, kelprun::u64> features;
  kelprun::u64 dump_frame = 0;  // TALVOK_GPU_DUMP_FRAME: the frame whose draws are tabled, 0 none
  DrawsByState draws_by_state;
};

// Counts one handled command (not the matrix-data ones) while the census is on and the frame
// being drawn lies in its range.
void ge_command_census(GeCensus& census, const std::array<kelprun::u32, 256>& registers, kelprun::u64 frame,
                       kelprun::u32 word);

// The feature texts of a primitive (4), CLUT load (196) or block transfer (234), each counted once.
void ge_feature_census(GeCensus& census, const std::array<kelprun::u32, 256>& registers, kelprun::u32 command,
                       kelprun::u32 word);

// The census as printed at exit: every feature text with its count, then the commands,
// primitives, vertex types, texture and framebuffer formats used.
std::string ge_census_text(const GeCensus& census);

// A 32-bit FNV-1a step per culling, lighting, material, texture-function and blending register.
kelprun::u32 ge_state_hash(const std::array<kelprun::u32, 256>& registers);

}  // namespace talvok
