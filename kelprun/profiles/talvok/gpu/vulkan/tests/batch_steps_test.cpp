// How a 2D batch is cut into instanced runs and barriers: one draw call per run of primitives
// that overlap nothing drawn since the last barrier, a barrier only where one does.
#include "batch/batch_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvok {
namespace {

struct Box {
  int x1, y1, x2, y2;
};

// Draw states of the given primitive counts over primitives with the given boxes.
struct Batch {
  std::vector<Batch2DState> states;
  std::vector<Batch2DPrim> prims;

  Batch(const std::vector<u32>& counts, const std::vector<Box>& boxes) {
    u32 first = 0;
    for (const u32 count : counts) {
      Batch2DState& s = states.emplace_back();
      s.first_prim = first;
      s.prim_count = count;
      first += count;
    }
    for (const Box& b : boxes) {
      Batch2DPrim& p = prims.emplace_back();
      p.box[0] = b.x1, p.box[1] = b.y1, p.box[2] = b.x2, p.box[3] = b.y2;
    }
  }
  Batch2DJob job() const {
    Batch2DJob j;
    j.states = states.data();
    j.state_count = states.size();
    j.prims = prims.data();
    j.prim_count = prims.size();
    return j;
  }
};

// The steps as text: S<state>, D<first>+<count>, B.
std::string steps_text(const Batch& batch) {
  std::vector<BatchStep> steps;
  plan_batch_steps(batch.job(), steps);
  std::string text;
  for (const BatchStep& s : steps) {
    if (!text.empty()) text += ' ';
    if (s.kind == BatchStep::kState) text += "S" + std::to_string(s.state);
    if (s.kind == BatchStep::kDraw) text += "D" + std::to_string(s.first) + "+" + std::to_string(s.count);
    if (s.kind == BatchStep::kBarrier) text += "B";
  }
  return text;
}

TEST(BatchSteps, RunsAndBarriersForOverlaps) {
  struct Case {
    const char* name;
    std::vector<u32> counts;
    std::vector<Box> boxes;
    const char* steps;
  };
  const std::vector<Case> cases = {
      {"two draws apart: a draw call each, no barrier", {1, 1}, {{0, 0, 9, 9}, {20, 0, 29, 9}}, "S0 D0+1 S1 D1+1"},
      {"a later draw overlapping an earlier draw's primitive",
       {2, 1},
       {{0, 0, 9, 9}, {20, 0, 29, 9}, {5, 5, 6, 6}},
       "S0 D0+2 S1 B D2+1"},
      {"a draw's first primitive overlapping: a barrier, no empty draw",
       {1, 2},
       {{0, 0, 9, 9}, {9, 9, 12, 12}, {40, 40, 41, 41}},
       "S0 D0+1 S1 B D1+2"},
      {"inside one draw: the run is cut at the overlap",
       {3},
       {{0, 0, 9, 9}, {10, 0, 19, 9}, {15, 5, 16, 6}},
       "S0 D0+2 B D2+1"},
      {"the run's box spans its primitives: a gap between them counts as overlap",
       {3},
       {{0, 0, 9, 9}, {20, 20, 29, 29}, {12, 12, 13, 13}},
       "S0 D0+2 B D2+1"},
      {"boxes are inclusive: a shared edge column overlaps", {2}, {{0, 0, 9, 9}, {9, 0, 19, 9}}, "S0 D0+1 B D1+1"},
      {"a draw of no primitives is skipped entirely", {1, 0, 1}, {{0, 0, 1, 1}, {5, 5, 6, 6}}, "S0 D0+1 S2 D1+1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(steps_text(Batch(c.counts, c.boxes)), c.steps) << c.name;
  }
}

}  // namespace
}  // namespace talvok
