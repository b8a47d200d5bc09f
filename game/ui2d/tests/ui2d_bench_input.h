#pragma once
#include <cstring>
#include <vector>

#include "kelprun/types.h"

namespace ui2d_test {

// The 2D benchmark frame program's scenes (guest/ui2d_bench_program.cpp).
enum BenchScene : kelprun::u32 { kMenuScene = 0, kBattleScene = 1 };

// The program's input: the scene and the frames to draw.
inline std::vector<kelprun::u8> bench_input(BenchScene scene, kelprun::u32 frames) {
  const kelprun::u32 words[2] = {scene, frames};
  std::vector<kelprun::u8> input(sizeof words);
  std::memcpy(input.data(), words, sizeof words);
  return input;
}

}  // namespace ui2d_test
