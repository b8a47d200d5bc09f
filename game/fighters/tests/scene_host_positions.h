// The host's game-state reader saw both fighters where the scene's last frame has them.
#pragma once

#include <gtest/gtest.h>

#include "fighter_scene.h"

namespace fighter_scene {

inline void expect_host_read_positions(const SceneRun& run) {
  for (int slot = 0; slot < 2; ++slot) {
    const HarnessFighterFrame& f = run.frames.back().fighters[slot];
    ASSERT_TRUE(run.positions_read[slot]) << "slot " << slot;
    EXPECT_EQ(run.positions[slot].x, f.position[0]) << "slot " << slot;
    EXPECT_EQ(run.positions[slot].y, f.position[1]) << "slot " << slot;
    EXPECT_EQ(run.positions[slot].z, f.position[2]) << "slot " << slot;
  }
}

}  // namespace fighter_scene
