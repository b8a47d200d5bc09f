#pragma once
#include <cstddef>
#include <functional>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The framebuffer the game is about to show.
struct ShownFramebuffer {
  kelprun::u32 address = 0;
  kelprun::u32 stride = 0;  // pixels
  kelprun::u32 format = 0;  // 0 5650, 1 5551, 2 4444, 3 8888
};

// The frame end's steps by name, and this list is the order the frame end runs them in:
// everything up to count_frame sees the number of the frame being ended, everything after it
// the new one. The GPU layer fills its own steps at start-up; the other host features fill
// theirs.
enum class FrameStepName : kelprun::u8 {
  flush_draws,
  render_path_log,
  merge_holds,
  local_play,
  memory_dump,
  surfaces,
  vulkan_surface_textures,
  position_log,
  object_log,
  cutscene_audit,
  start_positions,
  position_reset,
  infinite_spirit,
  fighter_pokes,
  frame_data_panel,
  offline_set,
  follow_camera,
  royale_camera,
  count_frame,
  recorders,
  smart_ai,
  replay,
  viewer,
  draws_by_state,
  rendered_frame,
  depth_range,
  frame_tap,
  clear_in_between_surface,
  present,
  sixty_fps_decision,
  in_between_tables,
  self_test,
  next_picture,
};
inline constexpr std::size_t kFrameStepCount = 33;
static_assert(static_cast<std::size_t>(FrameStepName::next_picture) + 1 == kFrameStepCount,
              "next_picture is the last name");
// The smart AI's frame step sees what the battle recorder's step left.
static_assert(static_cast<std::size_t>(FrameStepName::smart_ai) == static_cast<std::size_t>(FrameStepName::recorders) + 1,
              "the smart AI's step follows the recorders'");

using FrameStep = std::function<void(kelprun::Runtime&, const ShownFramebuffer&)>;

// Installs (or with an empty step, removes) one step; an empty step is skipped.
void set_frame_step(FrameStepName name, FrameStep step);
void reset_frame_steps();
// Every installed step, in the order of FrameStepName.
void run_frame_steps(kelprun::Runtime& runtime, const ShownFramebuffer& shown);

}  // namespace talvok
