// A booted 2D scene program run once: its pack put in guest memory, its result words and its
// drawn frame read back; and the scenes' 32 x 16 picture.
#pragma once

#include <string>
#include <vector>

#include "kelprun/types.h"
#include "support/booted_run.h"

namespace ui2d_scene {

using kelprun::u32;
using kelprun::u8;

inline constexpr u32 kWidth = 480, kHeight = 272;

struct SceneRun {
  std::vector<u32> words;
  std::vector<u32> rgba;  // 0xAABBGGRR with alpha 0xFF
  std::string stop;
};

// The symbols of the program's pack buffer, its size word and the drawn frame's offset.
struct SceneSymbols {
  u32 pack, pack_size, frame_buffer;
};

SceneRun run_scene(const test_support::RecompiledProgram& program, const SceneSymbols& symbols,
                   const std::string& pack);
// A 32 x 16 picture of 8888 colours as a .ttd file: red rising to the right, blue down, a
// white left column (which shows a flip), alpha opaque.
std::vector<u8> picture_ttd();
// The difference from the golden picture `name` in the goldens folder ("" when none).
std::string golden_difference(const SceneRun& run, const std::string& name);

}  // namespace ui2d_scene
