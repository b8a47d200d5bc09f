#include "fighters/stage_collision.h"

StageCollision GameStageCollision;

extern "C" void StgColTerm(void) {
  StageCollision& collision = GameStageCollision;
  if (collision.initialised == 0) return;
  HeapFree(&MainHeap, collision.tables);
  HeapFree(&MainHeap, collision.objects);
  HeapFree(&MainHeap, collision.parts);
  collision.tables = nullptr;
  collision.objects = collision.parts = nullptr;
  collision.initialised = 0;
}
