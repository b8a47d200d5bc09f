#include "battle/shots/shot_pool.h"

#include "core/base/pin.h"
#include "core/base/task.h"
#include "sdk/string.h"

GAME_PIN(SHOT_SYSTEM) ShotSystem GameShots;
GAME_PIN(SHOT_TASK_POOL) ItemPool* ShotTaskPool;
GAME_PIN(SHOT_SCRATCH_PARAMS) ShotParams ShotScratchParams[kShotSlots];
GAME_PIN(SHOT_SCRATCH_KINDS) ShotKindParams ShotScratchKinds[kShotSlots];
GAME_PIN(SHOT_SCRATCH_FROM_TABLE) int32_t ShotScratchFromTable[2][kShotSlots];
ShotSource* ShotSources[kShotSlots];

extern "C" {

void ShotPoolInit(void) {
  if (GameShots.started == 0) {
    GameShots.started = 1;
    GameShots.pool = HeapPoolCreate(kShotRecords, kShotObjectBytes);
    ShotTaskPool = TaskPoolCreate(kShotRecords, kShotTaskWorkBytes);
  }
  ShotIdsReset();
  GameShots.last_created = nullptr;
}

void ShotResetAll(void) {
  if (GameShots.started != 0) {
    HeapFree(&MainHeap, GameShots.pool);
    HeapFree(&MainHeap, ShotTaskPool);
    GameShots.pool = nullptr;
    ShotTaskPool = nullptr;
    GameShots.started = 0;
  }
  for (ShotSource*& sources : ShotSources) {
    if (sources != nullptr) HeapFree(&MainHeap, sources);
    sources = nullptr;
  }
  GameShots.last_created = nullptr;
}

ShotSource* ShotSourcesOf(int32_t slot) {
  if (ShotSources[slot] == nullptr) {
    constexpr uint32_t kBytes = sizeof(ShotSource) * kShotSourcesPerFighter;
    ShotSources[slot] = static_cast<ShotSource*>(HeapAlloc(&MainHeap, kBytes));
    if (ShotSources[slot] != nullptr) memset(ShotSources[slot], 0, kBytes);
  }
  return ShotSources[slot];
}

int32_t ShotIdTake(void) {
  for (int32_t i = 0; i < kShotPoolSize; ++i) {
    if (GameShots.ids[i] == -1) return GameShots.ids[i] = kShotIdBase + i;
  }
  return -1;
}

void ShotIdRelease(int32_t id) {
  for (int32_t& slot : GameShots.ids) {
    if (slot == id) slot = -1;
  }
}

void ShotIdsReset(void) {
  for (int32_t& slot : GameShots.ids) slot = -1;
}

}  // extern "C"
