/*
 * Keeps the query work memory of GameStageCollision: one zeroed main-heap block is cut into a
 * candidate and a contact table per channel, and channel 0's candidate pointer doubles as the
 * address to free.
 */
#include "fighters/stage_col_work.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "fighters/stage_collision.h"
#include "sdk/string.h"

GAME_PIN(STG_SWEEP_RADIUS) float StgColSweepRadius;

extern "C" {

int32_t StgColWorkInit(int32_t capacity) {
  StageCollision& c = GameStageCollision;
  if (capacity < 1) capacity = kStgColDefaultCapacity;
  const uint32_t per_channel = static_cast<uint32_t>(capacity) * (kStgColCandidateBytes + kStgColContactBytes);
  auto* block = static_cast<uint8_t*>(HeapAlloc(&MainHeap, per_channel * kStgColChannels));
  if (block == nullptr) return 0;
  memset(block, 0, per_channel * kStgColChannels);
  c.capacity = capacity;
  for (int ch = 0; ch < kStgColChannels; ++ch) {
    // With 8 records a channel takes 8 * (20 + 48) = 544 bytes, so channel 1's candidates start at
    // byte 544 and its contacts at 544 + 160 = 704.
    c.candidates[ch] = block + per_channel * ch;
    c.contacts[ch] = block + per_channel * ch + capacity * kStgColCandidateBytes;
    c.candidate_counts[ch] = 0;
  }
  memset(c.block_84, 0, sizeof c.block_84);
  return 1;
}

void StgColWorkTerm(void) {
  StageCollision& c = GameStageCollision;
  if (c.candidates[0] != nullptr) HeapFree(&MainHeap, c.candidates[0]);
  for (int ch = 0; ch < kStgColChannels; ++ch) c.candidates[ch] = c.contacts[ch] = nullptr;
  c.capacity = 0;
}

int32_t StgColCapacity(void) { return GameStageCollision.capacity; }
void StgColSetSweepRadius(float r) { StgColSweepRadius = r; }
float StgColGetSweepRadius(void) { return StgColSweepRadius; }

}  // extern "C"
