#pragma once
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/settings/settings_state.h"

// The GPU layer with the Vulkan renderer started off screen on mesa's software device (pinned by
// its manifest, validation on) and its native path on; and the comparison of what it draws
// with what the software rasterizer draws.
namespace talvok::native_test {

using kelprun::u32;

// The colour buffer the native tests draw into.
inline constexpr u32 kColour = surface_id(0x04000000);

// A list of draws over a target, its buffers' starting contents included.
struct NativeCase {
  std::string name;
  std::vector<DrawState> states;  // aimed at no buffer: the runs aim them
  DrawList draws;
  DrawList in_between_draws;  // the 60 fps mode's half-way draws, over the same states
  kelprun::u16 background = 0x2108;  // every colour pixel before the draws
  kelprun::u16 depth_background = 0x8000;
  bool with_depth = true;
};

// One run's target at a render scale (480 x 272 times the scale).
struct NativeRun {
  std::vector<kelprun::u16> colour;
  std::vector<kelprun::u16> depth;
  int width = 0;
  int height = 0;
};

// How Vulkan's pixels compare with software's: pixels more than one pixel away from every
// primitive edge (and their mismatches), and the mismatches near edges.
struct Comparison {
  kelprun::u64 inner = 0;
  kelprun::u64 inner_further = 0;  // neither the same nor within one 5-bit step
  kelprun::u64 inner_within_one = 0;
  kelprun::u64 near_edges_differing = 0;
  std::string first_inner_difference;
};

// The case's background in a fresh target at the render scale.
NativeRun blank_run(const NativeCase& c, int scale);

class NativeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Draws the case through flush_draws (the native path must take it) or the software rasterizer.
  NativeRun draw_native(const NativeCase& c, int scale);
  // The same into a run that outlives the flush (the keep path's surfaces point at it).
  void draw_native_into(const NativeCase& c, int scale, NativeRun& run);
  // Draws the case through flush_draws into the run; the frame's path bits.
  u32 draw_flushed(const NativeCase& c, int scale, NativeRun& run);
  NativeRun draw_software(const NativeCase& c, int scale);
  static Comparison compare(const NativeCase& c, int scale, const NativeRun& vulkan, const NativeRun& software);

  kelprun::Runtime runtime_{0x2000000};
  SettingsState settings_;
};

}  // namespace talvok::native_test
