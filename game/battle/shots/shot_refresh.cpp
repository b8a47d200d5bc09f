/*
 * Keeps a beam from being refreshed twice in one attack pass by stamping its pool record with the
 * running pass's number. A refresh is skipped when the stamp equals that number. Ending the pass
 * sets the number to 0, which turns skipping off, and marking a shot stale writes 0 so that the
 * next request refreshes it again.
 */
#include "battle/shots/shot_refresh.h"

#include "battle/shots/shot_motion.h"
#include "battle/shots/shot_pool.h"

namespace {

// Fresh: stamped with the running pass's number (0 is no pass).
uint32_t pass_number, running_pass;
uint32_t stamps[kShotRecords];

uint32_t* stamp_of(const ShotObject* s) {
  const ItemPool* pool = GameShots.pool;
  if (pool == nullptr || pool->item_size == 0) return nullptr;
  const uint8_t* at = reinterpret_cast<const uint8_t*>(s);
  if (at < pool->first) return nullptr;
  const uint32_t index = static_cast<uint32_t>(at - pool->first) / pool->item_size;
  return index < kShotRecords ? &stamps[index] : nullptr;
}

void stamp(const ShotObject* s, uint32_t value) {
  if (uint32_t* st = stamp_of(s)) *st = value;
}

}  // namespace

extern "C" {

void ShotRefreshPassBegin(void) {
  // After a wrap, old stamps could equal a reused number, so all are cleared and 0 stays reserved.
  if (++pass_number == 0) {
    for (uint32_t& st : stamps) st = 0;
    pass_number = 1;
  }
  running_pass = pass_number;
}

void ShotRefreshPassEnd(void) { running_pass = 0; }

void ShotRefreshOnce(ShotObject* s) {
  ShotTaskWork* w = ShotTaskOf(s);
  if (w == nullptr) return;
  const uint32_t* st = stamp_of(s);
  if (running_pass != 0 && st != nullptr && *st == running_pass) return;
  ShotBeamRefresh(w);
  stamp(s, running_pass);
}

void ShotRefreshDone(ShotObject* s) { stamp(s, running_pass); }

void ShotRefreshStale(ShotObject* s) { stamp(s, 0); }

}  // extern "C"
