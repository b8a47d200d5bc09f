/*
 * Counts, finds and ends shots by walking a fighter's shot list. The counts and most searches pass
 * a predicate to count_shots or first_shot; the search by kind walks the nodes itself, as it
 * resumes from a cursor kept in GameShots. The ending calls find a shot and hand it to
 * ShotExpireSoon, or set a request bit on other fighters' shots.
 */
#include "battle/shots/shot_queries.h"

#include "battle/shots/shot_checks.h"
#include "battle/shots/shot_pool.h"
#include "fighters/chr_for_each.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kEnded = 0x80000000u;         // state; class flags: survives cancellation
constexpr uint32_t kCancelRequested = 0x8000000;  // state

template <typename Match>
int32_t count_shots(const FighterObject* fighter, Match match) {
  int32_t n = 0;
  ChrForEachShot(fighter, [&](const ShotObject* s) { n += match(s) ? 1 : 0; });
  return n;
}

template <typename Match>
ShotObject* first_shot(const FighterObject* fighter, Match match) {
  ShotObject* found = nullptr;
  // The walk does not stop at a match; the null test keeps the first one, so later shots never
  // replace it.
  ChrForEachShot(fighter, [&](ShotObject* s) {
    if (found == nullptr && match(s)) found = s;
  });
  return found;
}

void cancel_shots_of(FighterObject* other, uint32_t fighter) {
  if (reinterpret_cast<uintptr_t>(other) == fighter) return;
  ChrForEachShot(other, [](ShotObject* s) {
    if ((s->state & kEnded) == 0 && (s->class_flags & kEnded) == 0) s->state |= kCancelRequested;
  });
}

}  // namespace

extern "C" {

ShotObject* ShotFindByKind(FighterObject* fighter, int32_t kind, int32_t more) {
  if (fighter == nullptr) return nullptr;
  // One cursor serves every fighter and kind, so a continued search must follow a match in the
  // same list, with no other search between and that node still linked. A search that finds
  // nothing leaves the cursor where it was; with a null cursor, a continued search starts from the
  // first shot.
  ShotListNode* node = more != 0 && GameShots.cursor != nullptr ? GameShots.cursor->next : ChrShotListFirst(fighter);
  for (int32_t n = 0; node != nullptr && node->data != kShotListEnd && n < kShotPoolSize; ++n, node = node->next) {
    auto* shot = reinterpret_cast<ShotObject*>(node->data);
    if (shot != nullptr && shot->kind == kind) {
      GameShots.cursor = node;
      return shot;
    }
  }
  return nullptr;
}

int32_t ShotCountByValue(FighterObject* fighter, int32_t value) {
  return count_shots(fighter, [&](const ShotObject* s) { return s->effect_number == value; });
}

int32_t ShotCountByTag(FighterObject* fighter, int32_t tag) {
  return count_shots(fighter, [&](const ShotObject* s) { return ShotTag(s) == tag; });
}

int32_t ShotCountOwnKind0(FighterObject* fighter, int32_t) {
  return count_shots(fighter, [&](const ShotObject* s) { return s->kind == 0 && s->owner == fighter; });
}

int32_t ShotCountLive(FighterObject* fighter) {
  return count_shots(fighter, [&](const ShotObject* s) { return (s->state & kEnded) == 0 && s->owner == fighter; });
}

ShotObject* ShotFindById(FighterObject* fighter, int32_t id) {
  return first_shot(fighter, [&](const ShotObject* s) { return s->id == id; });
}

void ShotEndById(FighterObject* fighter, int32_t id) {
  if (ShotObject* found = ShotFindById(fighter, id)) ShotExpireSoon(found);
}

void ShotExpireByTag(FighterObject* fighter, int32_t tag) {
  ShotObject* found = first_shot(fighter, [&](const ShotObject* s) { return (s->state & kEnded) == 0 && ShotTag(s) == tag; });
  if (found == nullptr) return;
  ShotExpireSoon(found);
  HitSetReset(&found->set);
}

void ShotCancelOthers(FighterObject* fighter) {
  // The fighter travels as a 32-bit address in the walk's argument, and cancel_shots_of compares
  // it to skip that fighter's own list.
  ChrForEach(cancel_shots_of, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fighter)));
}

int32_t ChrHasNoShots(const FighterObject* fighter) {
  const ShotListNode* first = ChrShotListFirst(fighter);
  return first == nullptr || first->data == kShotListEnd ? 1 : 0;
}

}  // extern "C"
