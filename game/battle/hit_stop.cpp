#include "battle/hit_stop.h"

#include "fighters/chr_slots.h"
#include "fighters/chr_tables.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kRemoved = 0x80, kWaitingOnHold = 0x400000;             // +528
constexpr uint32_t kImposing = 0x1, kOthersInHitStop = 0x2, kToCompanions = 0x2000000;  // +564

uint32_t& word564(FighterObject* f) { return f->status[kFighterStatus564]; }

template <typename Visit>
void for_lists(int32_t team, Visit visit) {
  for (int32_t t = 0; t < kTeamLists; ++t) {
    if (team >= 0 && t != team) continue;
    for (TeamListNode* node = ChrTeamFirstNode(t); node != nullptr; node = node->next) {
      if (node->object != nullptr) visit(t, node->object);
    }
  }
}

// An object that imposes hit-stop while it waits on a hold keeps everyone's pending value.
bool pull_blocked(const FighterObject* fighter) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* other = ChrGetBySlot(slot);
    if (other == nullptr) return false;
    if (other == fighter) continue;
    if ((other->status[kFighterStatus564] & kImposing) != 0 && (other->state_flags & kWaitingOnHold) != 0) return true;
  }
  return false;
}

FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(address); }

}  // namespace

extern "C" {

void BtlQueueHitStop(FighterObject* source, int32_t team, int32_t frames, uint32_t flags) {
  if (source == nullptr || source->slot < 0 || source->slot >= kObjectSlots) return;
  word564(source) |= kImposing;
  if (source->imposed_hit_stop <= 0) source->imposed_hit_stop = frames;
  for_lists(team, [&](int32_t list, FighterObject* object) {
    if ((flags & kHitStopSkipOwnTeam) != 0 && list == source->team) return;
    if ((flags & kHitStopSkipSource) != 0 && object == source) return;
    object->pending_hit_stop[source->slot] = frames;
    object->hit_stop_flags = flags;
  });
}

void BtlClearHitStop(int32_t team) {
  for_lists(team, [](int32_t, FighterObject* object) {
    object->hit_stop = 0;
    object->imposed_hit_stop = 0;
    object->hit_stop_flags = 0;
    memset(object->pending_hit_stop, 0, sizeof object->pending_hit_stop);
  });
}

void BtlClearStopCounters(int32_t team) {
  for_lists(team, [](int32_t, FighterObject* object) {
    object->stop_counter_b = 0;
    object->stop_counter = 0;
  });
}

void ChrHitStopPull(FighterObject* fighter) {
  if (fighter == nullptr || fighter->hit_stop != 0) return;
  for (int32_t& pending : fighter->pending_hit_stop) {
    if (pending == 0) continue;
    if (pull_blocked(fighter)) break;
    fighter->hit_stop = pending;
    pending = 0;
    const bool always = (word564(fighter) & kToCompanions) != 0;
    FighterObject* const companions[] = {object_at(fighter->next_companion), object_at(fighter->last_companion)};
    for (FighterObject* companion : companions) {
      if (companion != nullptr && (always || (companion->state_flags & kRemoved) == 0)) {
        companion->hit_stop = fighter->hit_stop;
      }
    }
    if (always) word564(fighter) &= ~kToCompanions;
    break;
  }
  word564(fighter) &= ~kOthersInHitStop;
}

}  // extern "C"
