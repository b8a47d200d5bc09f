/*
 * Creates the follow-up shots of a parent shot's definition. ShotSpawn checks the trigger against
 * the definition's flags, then for each shot creates the object, links it to its parent, sets up
 * its kind and hands it to ShotInitFromDef. The first shot uses the caller's kind block, and
 * next_block fetches the block for each later one from the parent's package. The parent's state
 * records that it has spawned, which blocks a second spawn unless the definition allows repeats.
 */
#include "battle/shots/shot_spawn.h"

#include "battle/chr_aim_target.h"
#include "battle/shots/shot_kinds.h"
#include "battle/shots/shot_life.h"
#include "battle/shots/shot_package.h"
#include "battle/shots/shot_params.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_setup.h"
#include "fighters/chr_slots.h"
#include "sdk/string.h"

namespace {

// Definition flags.
constexpr uint32_t kAgain = 0x1, kOnLifeOut = 0x2, kOnTouch = 0x4, kOnStageTouch = 0x8, kOnEnd = 0x10,
                   kOnStageEnd = 0x20, kOffsetList = 0x40, kLoadsNext = 0x200, kKeepsModel = 0x400,
                   kTargetsLastHit = 0x4000, kParentsAction = 0x8000;
constexpr uint32_t kSpawned = 0x200000;      // state word
constexpr uint32_t kNoLifeSpawn = 0x10000;   // behaviour flags: expired by an end condition
constexpr int32_t kOffsetWords = kShotOffsetEntryBytes / 4;

bool trigger_passes(const ShotObject* parent, uint32_t flags, int32_t trigger) {
  switch (trigger) {
    case 0: return true;
    // A shot expired by an end condition reports its life as out too, so the behaviour flag keeps
    // that case from spawning.
    case 1: return (flags & kOnLifeOut) != 0 && (parent->behaviour_flags & kNoLifeSpawn) == 0;
    case 2: return (flags & kOnTouch) != 0;
    case 3: return (flags & kOnStageTouch) != 0;
    // A contact that ends the shot satisfies the plain touch flag as well as the end flag; trigger
    // 2 does not accept the end flag.
    case 4: return (flags & (kOnTouch | kOnEnd)) != 0;
    case 5: return (flags & (kOnStageTouch | kOnStageEnd)) != 0;
    default: return true;
  }
}

const SeqContext* package_of(const ShotObject* s) {
  return reinterpret_cast<const SeqContext*>(static_cast<uintptr_t>(s->package));
}

// The fighter a definition's owner word names, when it is one of the object slots' (a package
// header word may hold anything); null otherwise.
FighterObject* fighter_at(uint32_t word) {
  // The word is compared with the low 32 bits of known fighters' addresses and is not
  // dereferenced, so an arbitrary value simply finds no match. Zero skips the search.
  for (int32_t slot = 0; slot < kObjectSlots && word != 0; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f != nullptr && static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)) == word) return f;
  }
  return nullptr;
}

// The block of shot i + 1: the next of the definition's kind blocks, or the scratch block
// with its placement words from entry i of the offset list. False when it lies outside the
// package.
bool next_block(const ShotObject* parent, const ShotSpawnRecord* d, int32_t i, uint32_t size, ShotKindParams* block) {
  const SeqContext* package = package_of(parent);
  if ((d->flags & kOffsetList) == 0) {
    // Block 0 came from the caller, so reading starts one block in: with a size of 64, i = 0 reads
    // at kinds_offset + 64 and i = 1 at + 128.
    const uint32_t* next = ShotPackageAt(package, d->kinds_offset + size * static_cast<uint32_t>(i + 1), size);
    if (next == nullptr) return false;
    memcpy(block, next, size);
    return true;
  }
  // The offset list follows the single kind block. With a size of 64, i = 1 reads 36 bytes at
  // kinds_offset + 100.
  const uint32_t* entry = ShotPackageAt(package, d->kinds_offset + size + kShotOffsetEntryBytes * static_cast<uint32_t>(i),
                                        kShotOffsetEntryBytes);
  if (entry == nullptr) return false;
  // Replaces 36 bytes from anchor_node onwards; the rest of the block carries over from the shot
  // before.
  memcpy(&block->anchor_node, entry, kOffsetWords * 4);
  return true;
}

}  // namespace

extern "C" {

void ShotSpawn(ShotObject* parent, uint32_t unused, ShotSpawnRecord* d, ShotParams* p, const ShotKindParams* k,
               int32_t trigger) {
  (void)unused;
  if (d == nullptr || parent == nullptr) return;
  if ((d->flags & kAgain) == 0 && (parent->state & kSpawned) != 0) return;
  if (!trigger_passes(parent, d->flags, trigger)) return;
  // Set before anything is created, so a spawn that fails later still counts as the one allowed.
  parent->state |= kSpawned;
  const uint32_t size = static_cast<uint32_t>(ShotKindBytes(d->kind));
  if (size == 0) return;
  ShotKindParams block;
  // A local copy, since next_block rewrites it between shots and the caller's block must stay as
  // it is.
  memcpy(&block, k, sizeof block);
  const int32_t slot = parent->owner != nullptr ? parent->owner->slot : -1;
  for (int32_t i = 0; i < d->count; ++i) {
    // This writes to the definition record itself, so the parent's model stays there for later
    // spawns from the same record.
    if (parent->effect_model != 0 && (d->flags & kKeepsModel) == 0) d->model = parent->effect_model;
    ShotObject* shot = ShotCreate(parent->owner, d->kind, d->effect_type, d->effect_number, d->model, p);
    if (shot != nullptr) {
      shot->parent = parent;
      shot->package = parent->package;
      if ((d->flags & kParentsAction) != 0) shot->attack_id = parent->attack_id;
      FighterObject* named = fighter_at(d->owner);
      // The named fighter goes to the kind set-up only; the shot was created for the parent's
      // owner.
      FighterObject* owner = named != nullptr ? named : parent->owner;
      FighterObject* target = (d->flags & kTargetsLastHit) != 0 ? parent->last_hit
                              : named != nullptr                ? ChrGetAimTarget(named)
                                                                : nullptr;
      shot->set.reaction_ids[2] = d->tag;
      ShotTaskWork* w = ShotKindSetup(owner, target, shot, p, &block);
      // Ends the whole spawn, leaving the shots already made in place. A failed ShotCreate above
      // merely skips its own turn.
      if (w == nullptr) return;
      ShotInitFromDef(shot, w, p);
      // Written a second time because the set has been initialised since, so the tag holds
      // whatever that left in the word.
      shot->set.reaction_ids[2] = d->tag;
      shot->words_2824[0] = shot->words_2824[1] = 0;
      if ((d->flags & kLoadsNext) != 0 && parent->package != 0) ShotBindScript(package_of(parent), shot, p);
      // Keeps the first child that has an effect link; later ones do not replace it.
      if (parent->first_child == nullptr && shot->effect_link != nullptr) parent->first_child = shot;
    }
    // After the first shot of an offset list, the parameters and kind block are kept in the owner
    // slot's scratch storage and the remaining shots work from there. The block is reloaded from
    // the caller's values, so the next entry is laid over them. Another such spawn for the same
    // slot overwrites this storage.
    if ((d->flags & kOffsetList) != 0 && i == 0 && slot >= 0 && slot < kShotSlots) {
      memcpy(&ShotScratchParams[slot], p, sizeof *p);
      memcpy(&ShotScratchKinds[slot], k, sizeof *k);
      p = &ShotScratchParams[slot];
      memcpy(&block, &ShotScratchKinds[slot], sizeof block);
    }
    // The last shot needs no further block, so nothing is read past the end of the list.
    if (i + 1 < d->count && !next_block(parent, d, i, size, &block)) return;
  }
}

}  // extern "C"
