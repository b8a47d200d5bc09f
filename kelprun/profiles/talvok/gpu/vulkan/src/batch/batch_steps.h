#pragma once
#include <vector>

#include "talvok/vulkan/batch_2d_job.h"

// The order in which a 2D batch is recorded: per draw state its set-up, then its primitives in
// instanced runs that do not overlap anything drawn since the last barrier, with a barrier
// wherever a primitive overlaps that region.
namespace talvok {

struct BatchStep {
  enum Kind { kState, kDraw, kBarrier };
  Kind kind = kState;
  u32 state = 0;  // kState: the index of the draw state
  u32 first = 0;  // kDraw: the first primitive and how many
  u32 count = 0;
};

void plan_batch_steps(const Batch2DJob& job, std::vector<BatchStep>& steps);

}  // namespace talvok
