#include "battle/shots/shot_pool.h"

#include "battle/shots/shot_life.h"
#include "core/base/pin.h"
#include "core/base/task.h"
#include "sdk/string.h"

GAME_PIN(SHOT_SYSTEM) ShotSystem GameShots;
GAME_PIN(SHOT_TASK_POOL) ItemPool* ShotTaskPool;
GAME_PIN(SHOT_SCRATCH_PARAMS) ShotParams ShotScratchParams[kShotSlots];
GAME_PIN(SHOT_SCRATCH_KINDS) ShotKindParams ShotScratchKinds[kShotSlots];
GAME_PIN(SHOT_SCRATCH_FROM_TABLE) int32_t ShotScratchFromTable[2][kShotSlots];
ShotSource* ShotSources[kShotSlots];

namespace {

// Ends every shot taken from the pool (the records off its free chain) as a shot's own end
// does: its id given back and its node out of its owner's shot list.
void free_live_shots(ItemPool* pool) {
  const auto stride = static_cast<uint32_t>(ItemPoolStride(pool->item_size));
  bool free_record[kShotRecords] = {};
  uint32_t walked = 0;
  for (uint32_t* link = pool->free_head; link != nullptr && walked < kShotRecords; ++walked) {
    const auto index = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(link) - pool->first) / stride;
    if (index < kShotRecords) free_record[index] = true;
    link = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(*link));
  }
  for (uint32_t i = 0; i < kShotRecords; ++i) {
    if (!free_record[i]) ShotFree(reinterpret_cast<ShotObject*>(pool->first + i * stride));
  }
}

}  // namespace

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
    // Nothing may point into the pools once they are gone: the live shots leave their owners'
    // lists and their tasks leave the task ring first.
    if (GameShots.pool != nullptr) free_live_shots(GameShots.pool);
    if (ShotTaskPool != nullptr) TaskDeletePooled(ShotTaskPool);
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
