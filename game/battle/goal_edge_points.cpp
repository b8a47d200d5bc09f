#include "battle/goal_edge_points.h"

#include "fighters/chr_slots.h"
#include "fighters/stage_arena.h"
#include "shared/fighter_object.h"

namespace {

constexpr float kEdgeGap = 3.0f, kPointGap = 1.5f;

}  // namespace

extern "C" {

void GoalEdgePoints(SdkVec3* a, SdkVec3* b) {
  if (a == nullptr || b == nullptr) return;
  *a = SdkVec3{};
  *b = SdkVec3{};
  const FighterObject* f0 = ChrGetTeamFirst(0);
  const FighterObject* f1 = ChrGetTeamFirst(1);
  if (f0 == nullptr || f1 == nullptr) return;
  if (f0->position[0] < f1->position[0]) {
    b->x = StgGetArenaCorner(1)->x - kEdgeGap;
    a->x = b->x - kPointGap;
  } else {
    b->x = StgGetArenaCorner(0)->x + kEdgeGap;
    a->x = b->x + kPointGap;
  }
}

}  // extern "C"
