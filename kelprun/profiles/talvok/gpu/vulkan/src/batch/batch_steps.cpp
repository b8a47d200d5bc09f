/*
 * Splits a 2D batch into state, draw and barrier steps by comparing each primitive's box with the
 * region drawn since the last barrier.
 */
#include "batch/batch_steps.h"

#include <algorithm>

namespace talvok {

namespace {

// The region drawn since the last barrier, as one inclusive box.
struct RunBox {
  bool empty = true;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  // Both ends are inclusive: x ranges 0 to 15 and 16 to 31 do not overlap, 0 to 15 and 15 to 31
  // do.
  bool overlaps(const int* box) const {
    return !empty && box[0] <= x2 && x1 <= box[2] && box[1] <= y2 && y1 <= box[3];
  }
  void restart(const int* box) {
    empty = false;
    x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
  }
  // The union also covers gaps between boxes, so it can cost a needless barrier but cannot miss an
  // overlap.
  void grow(const int* box) {
    if (empty) return restart(box);
    x1 = std::min(x1, box[0]), y1 = std::min(y1, box[1]);
    x2 = std::max(x2, box[2]), y2 = std::max(y2, box[3]);
  }
};

}  // namespace

void plan_batch_steps(const Batch2DJob& job, std::vector<BatchStep>& steps) {
  steps.clear();
  RunBox region;  // not reset between draws: a later draw may overlap an earlier one
  for (u64 i = 0; i < job.state_count; ++i) {
    const Batch2DState& s = job.states[i];
    if (s.prim_count == 0) continue;
    steps.push_back({BatchStep::kState, static_cast<u32>(i), 0, 0});
    u32 run_start = s.first_prim;
    const u32 end = s.first_prim + s.prim_count;
    for (u32 k = s.first_prim; k < end; ++k) {
      const int* box = job.prims[k].box;
      if (!region.overlaps(box)) {
        region.grow(box);
        continue;
      }
      // If the overlap falls on a run's first primitive, there is nothing to draw before the
      // barrier.
      if (k > run_start) steps.push_back({BatchStep::kDraw, 0, run_start, k - run_start});
      steps.push_back({BatchStep::kBarrier, 0, 0, 0});
      run_start = k;
      region.restart(box);
    }
    steps.push_back({BatchStep::kDraw, 0, run_start, end - run_start});
  }
}

}  // namespace talvok
