// A booted 2D scene program run once: its pack put in guest memory, its result words and its
// drawn frame read back; and the scenes' 32 x 16 picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"

namespace ui2d_scene {

using kelprun::u32;
using kelprun::u8;

inline constexpr u32 kWidth = 480, kHeight = 272;

struct SceneRun {
  std::vector<u32> words;
  std::vector<u32> rgba;  // 0xAABBGGRR with alpha 0xFF
  std::string stop;
  std::string ram_sha256;  // of the whole guest memory at the run's end
};

// The symbols of the program's pack buffer, its size word and the drawn frame's offset.
struct SceneSymbols {
  u32 pack, pack_size, frame_buffer;
};

// `install` adds the test's own handlers or hooks after the scene's.
SceneRun run_scene(const test_support::RecompiledProgram& program, const SceneSymbols& symbols,
                   const std::string& pack, const std::function<void(kelprun::Runtime&)>& install = {});
// A 32 x 16 picture of 8888 colours as a .ttd file: red rising to the right, blue down, a
// white left column (which shows a flip), alpha opaque.
std::vector<u8> picture_ttd();
// A pack of the picture as "2d/s.ttd" and a font page as "font/1000.ttd" (its 17 x 17 glyph
// cells each framed and striped in a colour of its own), which both golden scenes draw from.
std::string shapes_pack();
// The HUD scene's pack: "2d/hud.ttd" of the two-side (256 x 64) and the four-player
// (256 x 128) atlas and "2d/marks.ttd" of a placeholder and the battle digits (512 x 128),
// 8-bit indexed, painted in a 16 x 16 grid of colours so that cells differ.
std::string hud_pack();
// The texts scene's builder fonts written into `fonts` as "ltn0.pgf" (the letters) and
// "jpn0.pgf" (also the ellipsis).
void write_texts_fonts(const test_support::TempDir& fonts);
// The difference from the golden picture `name` in the goldens folder ("" when none).
std::string golden_difference(const SceneRun& run, const std::string& name);

}  // namespace ui2d_scene
