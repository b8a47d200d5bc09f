/*
 * Decides whether a material applies at this moment, from the roster, the stage, the battle state
 * and the exchange of hits under way. AttachCheckConditions tests the owner's state and then hands
 * the material's condition block to AttachCheckRoster, which callers also use directly when no
 * evaluation context exists. AttachCheckEvent is a separate test of the hit itself, built on the
 * AttachSide functions that search the owner and its team members. All of them read the global
 * battle and player entries, and a companion is replaced by its owner before its state is judged.
 */
#include "battle/attach/attach_context.h"

#include "battle/battle_defeat.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/char_info.h"
#include "battle/player_entries.h"
#include "battle/shots/shot_object.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_chars.h"

namespace {

// Three separate bits; any one of them makes the object a sub-object.
constexpr uint32_t kSubObject = 0x68;       // +528: companion or partner object
constexpr uint32_t kOffField = 0x80000;     // +528
constexpr uint32_t kNoPartner = 0x40000000; // entry +16
constexpr uint32_t kHitter = 0x40, kGuardedHitter = 0x100, kGuardDone = 0x800;  // +540
constexpr uint32_t kThrow = 0x8000000, kGrab = 0x10000000;  // reaction word
constexpr int32_t kSlotCount = 4;

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }
int32_t base(int32_t id) { return AttachBaseCharId(id); }

bool live(int32_t q) {
  const FighterObject* f = ChrGetByPlayer(q);
  // A player without a fighter object counts as live, so the roster rules can already be met
  // before the fighters exist.
  return f == nullptr || BtlIsDefeated(f) == 0;
}

// Whether one of the partners (live ones only when asked) of `player` matches.
template <typename Match>
bool any_partner(const PlayerEntry* entry, int32_t player, bool live_only, Match match) {
  for (int32_t q = 0; q < kSlotCount; ++q) {
    const PlayerEntry& e = GamePlayerEntries.entries[q];
    // Character 0 marks an empty entry.
    if (q == player || e.character == 0 || e.side != entry->side) continue;
    if (live_only && !live(q)) continue;
    if (match(e.character)) return true;
  }
  return false;
}

// Opponents come from AttachIsOpponent, so defeated ones are passed over here without a separate
// test.
template <typename Match>
bool any_opponent(const PlayerEntry* entry, int32_t player, Match match) {
  for (int32_t q = 0; q < kSlotCount; ++q)
    if (AttachIsOpponent(q, player, entry->side) != 0 && match(GamePlayerEntries.entries[q].character)) return true;
  return false;
}

bool matches_any(int32_t c, const uint16_t* ids) {
  // Zeros are unused places, not ids. Both sides are reduced to their base id, so variants of one
  // character match each other.
  for (int32_t i = 0; i < 4; ++i)
    if (ids[i] != 0 && base(c) == base(ids[i])) return true;
  return false;
}

bool class_match(int32_t c, int32_t mask) { return (ProgCharClassMask(c) & mask) != 0; }

// The opponent test of block[8] when it names a character, with the two sets that compare
// the opponent's own id.
bool opponent_is(const PlayerEntry* entry, int32_t player, int32_t wanted) {
  // For set 160 the opponent's own id must equal the base id of 44, so another id sharing that
  // base fails. Set 168 accepts 58 and 69 by their own ids.
  const int32_t set = reinterpret_cast<const AttachEquipment*>(entry->equipment)->set_in_use;
  return any_opponent(entry, player, [&](int32_t c) {
    if (set == 160 && wanted == 44) return c == base(44);
    if (set == 168 && wanted == 58) return c == 58 || c == 69;
    return base(c) == base(wanted);
  });
}

bool roster_opponents(const PlayerEntry* entry, int32_t player, const uint16_t* block) {
  const int32_t b8 = block[8], b9 = block[9];
  // 92 asks for an opponent with the player's own base character, and b9 is then not read. 255
  // wants an opponent in class mask b9, 254 wants none. Any other pair names characters: 12 and 30
  // mean one opponent based on 12 and none based on 30, with zero dropping that half.
  switch (b8) {
    case 92: return any_opponent(entry, player, [&](int32_t c) { return base(c) == base(entry->character); });
    case 255: return any_opponent(entry, player, [&](int32_t c) { return class_match(c, b9); });
    case 254: return !any_opponent(entry, player, [&](int32_t c) { return class_match(c, b9); });
    default: break;
  }
  if (b8 != 0 && !opponent_is(entry, player, b8)) return false;
  return b9 == 0 || !any_opponent(entry, player, [&](int32_t c) { return base(c) == base(b9); });
}

bool roster_stage(int32_t b10) {
  if (b10 == 0) return true;
  // 7 asks for stage 7, while 107 accepts every stage except 7.
  if (b10 < 100) return b10 == GamePlayerEntries.stage;
  return GamePlayerEntries.stage != b10 - 100;
}

bool event_met(uint32_t bit, const AttachEvalContext* c, FighterObject* owner) {
  const uint32_t r = c->reaction;
  const bool throw_hit = (r & kThrow) != 0, plain = (r & (kThrow | kGrab)) == 0;
  // The two numbers are compared as an ordered pair, so (1, 2) does not meet (2, 1).
  const auto pair = [&](int32_t p, int32_t q) { return c->event_p == p && c->event_q == q; };
  const bool engaged = AttachSideEngaged(owner) != 0;
  // Not the opposite of engaged: this reads the owner alone, while engaged also searches the team.
  // With a teammate flagged and the owner not, both are true.
  const bool idle = (owner->status[kFighterStatus540] & (kHitter | kGuardedHitter)) == 0;
  switch (bit) {
    case 0x10: return plain && pair(1, 1) && engaged;
    case 0x20: return throw_hit && pair(2, 3) && engaged;
    case 0x40: return throw_hit && c->event_p == 1 && engaged;
    case 0x80: return c->extra != 0 && pair(1, 1) && engaged;
    case 0x100: return AttachSideBehind(owner, c->other, c->hit_record) != 0 && pair(1, 1);
    // Tests written with !throw_hit still let a grab through; those using plain refuse both.
    case 0x200: return !throw_hit && pair(2, 3) && engaged;
    case 0x400: return !throw_hit && pair(1, 2) && engaged;
    case 0x800: return AttachSideGuarded(owner) != 0 && pair(3, 4);
    case 0x20000: return (owner->status[kFighterStatus540] & kGuardDone) != 0 && pair(3, 4) && idle;
    case 0x1000: return plain && pair(1, 1) && idle;
    case 0x2000: return !throw_hit && pair(2, 3) && idle;
    case 0x4000: return !throw_hit && pair(1, 2) && idle;
    case 0x8000: return throw_hit && pair(2, 3) && idle;
    case 0x10000: return throw_hit && c->event_p == 1 && idle;
    default: return true;
  }
}

// The event bits in the order their requirements are tested.
constexpr uint32_t kEventOrder[] = {0x10,    0x20,   0x40,   0x80,   0x100,  0x200,  0x400,
                                    0x800,   0x20000, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000};

// Keeps the low 32 bits, so both sides of a comparison must pass through here.
uint32_t address_of(const FighterObject* f) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)); }

uint32_t shot_attacker(const void* hit_record) { return address_of(static_cast<const ShotObject*>(hit_record)->owner); }

}  // namespace

extern "C" {

int32_t AttachIsSubObject(const FighterObject* f) { return f != nullptr && (f->state_flags & kSubObject) != 0; }

FighterObject* AttachOwnerOf(FighterObject* f) { return AttachIsSubObject(f) ? ChrGetOwner(f) : f; }

int32_t AttachMainStanding(const FighterObject* f) { return f != nullptr && (f->state_flags & kOffField) == 0; }

PlayerEntry* AttachPlayerEntry(int32_t player) {
  return player >= 0 && player < kSlotCount ? &GamePlayerEntries.entries[player] : nullptr;
}

int32_t AttachBaseCharId(int32_t id) { return GdBaseCharId(id); }

int32_t AttachCheckConditions(const AttachEvalContext* c, int32_t mode) {
  // No context at all means nothing to refuse, but a context with a missing part fails. The
  // opponent may be null; a companion as opponent is refused.
  if (c == nullptr) return 1;
  if (c->equipment == nullptr || c->slot == nullptr || c->material == nullptr || c->owner == nullptr) return 0;
  FighterObject* owner = AttachOwnerOf(c->owner);
  if (owner == nullptr || AttachIsSubObject(c->other)) return 0;
  const AttachMaterial* m = c->material;
  const uint32_t flags = m->condition_flags;
  // Status materials are summed by AttachStatusSum and must not count here a second time.
  if ((flags & kAttachStatus) != 0 || mode == 5) return 0;
  // In four-player battles bits 1 and 2 are ignored; otherwise they demand the owner on or off the
  // field.
  if (!four_players()) {
    if ((flags & 1) != 0 && AttachMainStanding(owner) == 0) return 0;
    if ((flags & 2) != 0 && AttachMainStanding(owner) != 0) return 0;
  }
  if ((flags & 0x400000) != 0 && GameBattle.game_mode != 3) return 0;
  const PlayerEntry* entry = AttachPlayerEntry(owner->player);
  if (entry == nullptr || AttachCheckRoster(entry, owner->player, m->conditions) == 0) return 0;
  const int32_t life_min = m->conditions[11], life_max = m->conditions[12];
  // The full range 0 to 100 stands for no rule and skips the life lookup. The percentage is
  // truncated, so 30.9 still passes a maximum of 30.
  if (life_min != 0 || life_max != 100) {
    const int32_t l = static_cast<int32_t>(100.0f * BtlLifeRatio(owner));
    if (l < life_min || l > life_max) return 0;
  }
  const int32_t count_min = m->conditions[14], count_max = m->conditions[15];
  // 0 to 99 again means no rule, so even a count above 99 passes then. With combo_hits at 4 the
  // count tested is 5.
  if (count_min != 0 || count_max != 99) {
    const int32_t n = owner->combo_hits + 1;
    if (n < count_min || n > count_max) return 0;
  }
  return (flags & 0x40000) == 0 || owner->action == 177;
}

int32_t AttachCheckRoster(const PlayerEntry* entry, int32_t player, const uint16_t* block) {
  if (block == nullptr) return 1;
  // Steps back 24 bytes from the block to its material, so the block must be the conditions array
  // inside an AttachMaterial; a copy of it would read foreign memory.
  const uint32_t flags = reinterpret_cast<const AttachMaterial*>(reinterpret_cast<const uint8_t*>(block) - 24)->condition_flags;
  const bool alone = (entry->player_flags & kNoPartner) != 0;
  if ((flags & 0xC) != 0) {  // the partner rules, looked up only for the materials that have them
    // A defeated partner still counts as present here, whereas the named partners below must be
    // live.
    const bool partner = any_partner(entry, player, false, [](int32_t) { return true; });
    if ((flags & 4) != 0 && (alone || !partner)) return 0;
    if ((flags & 8) != 0 && !alone && partner) return 0;
  }
  if ((flags & 0x400000) != 0 && GameBattle.game_mode != 3) return 0;
  // The first four values are wanted partners: 255 makes the second a class mask, otherwise they
  // are up to four ids of which one must match. All zeros set no rule.
  if (block[0] == 255) {
    if (alone || !any_partner(entry, player, true, [&](int32_t c) { return class_match(c, block[1]); })) return 0;
  } else if ((block[0] | block[1] | block[2] | block[3]) != 0) {
    if (alone || !any_partner(entry, player, true, [&](int32_t c) { return matches_any(c, block); })) return 0;
  }
  // The next four are unwanted partners in the same layout. A player alone passes, and so does one
  // whose unwanted partner is defeated.
  if (block[4] == 255) {
    if (!alone && any_partner(entry, player, true, [&](int32_t c) { return class_match(c, block[5]); })) return 0;
  } else if ((block[4] | block[5] | block[6] | block[7]) != 0 && !alone) {
    if (any_partner(entry, player, true, [&](int32_t c) { return matches_any(c, block + 4); })) return 0;
  }
  return roster_opponents(entry, player, block) && roster_stage(block[10]);
}

int32_t AttachIsOpponent(int32_t a, int32_t self, int32_t team) {
  if (a < 0 || a >= kSlotCount || a == self) return 0;
  const PlayerEntry& e = GamePlayerEntries.entries[a];
  if (e.character == 0 || e.side == team || !live(a)) return 0;
  if ((e.player_flags & kNoPartner) == 0) return 1;
  // A flagged player 2 is no opponent with round_flags 0 or 5; with 1 it counts while its fighter
  // exists and is on the field.
  if ((GameBattle.round_flags & 4) != 0 || (GameBattle.round_flags & 1) == 0) return a == 0 || a == 1;
  const FighterObject* f = ChrGetByPlayer(a);
  return f != nullptr && (f->state_flags & kOffField) == 0;
}

int32_t AttachHasEventCondition(const FighterObject* fighter, const AttachEvalContext* c) {
  if (fighter == nullptr || AttachIsSubObject(fighter)) return 0;
  if (c == nullptr || c->material == nullptr) return 1;
  return (c->material->condition_flags & kAttachEventBits) != 0;
}

int32_t AttachCheckEvent(const AttachEvalContext* c, int32_t) {
  if (c == nullptr) return 1;
  // Unlike AttachCheckConditions, the opponent is required here.
  if (c->equipment == nullptr || c->slot == nullptr || c->material == nullptr || c->owner == nullptr ||
      c->other == nullptr || AttachIsSubObject(c->other))
    return 0;
  FighterObject* owner = AttachOwnerOf(c->owner);
  // A material without event bits stops here, so it cannot pass by falling through the loop below.
  if (owner == nullptr || AttachHasEventCondition(c->other, c) == 0) return 0;
  // A shot with a known owner gives nothing while the material's owner is off the field.
  if (c->hit_record != nullptr && shot_attacker(c->hit_record) != 0 && AttachMainStanding(owner) == 0) return 0;
  const uint32_t flags = c->material->condition_flags;
  // Every set bit must hold. 0x10 with 0x1000 needs the pair (1, 1), a flagged teammate and an
  // unflagged owner.
  for (uint32_t bit : kEventOrder)
    if ((flags & bit) != 0 && !event_met(bit, c, owner)) return 0;
  return 1;
}

int32_t AttachSideHasFlags(FighterObject* fighter, uint32_t bits) {
  FighterObject* owner = AttachOwnerOf(fighter);
  if (owner == nullptr) return 0;
  if ((owner->status[kFighterStatus540] & bits) != 0) return 1;
  // The first null member ends the list, so the search relies on members being numbered without
  // gaps.
  for (int32_t i = 0;; ++i) {
    const FighterObject* member = ChrGetTeamMember(owner, i);
    if (member == nullptr) return 0;
    if ((member->status[kFighterStatus540] & bits) != 0) return 1;
  }
}

int32_t AttachSideGuarded(FighterObject* fighter) { return AttachSideHasFlags(fighter, kGuardedHitter); }
int32_t AttachSideEngaged(FighterObject* fighter) { return AttachSideHasFlags(fighter, kHitter | kGuardedHitter); }

int32_t AttachSideBehind(FighterObject* owner, const FighterObject* other, const void* hit_record) {
  if (owner == nullptr || other == nullptr || AttachIsSubObject(other)) return 0;
  // The member must carry a hitter flag and lie in the direction marked 0x10000 as seen from the
  // opponent. With a hit record it must also be the shot's owner, so a teammate who merely stands
  // there does not count.
  const auto behind = [&](const FighterObject* m) {
    if ((m->status[kFighterStatus540] & (kHitter | kGuardedHitter)) == 0) return false;
    if ((ChrRelativeDirFlags(other, m) & 0x10000) == 0) return false;
    return hit_record == nullptr || shot_attacker(hit_record) == address_of(m);
  };
  if (behind(owner)) return 1;
  for (int32_t i = 0;; ++i) {
    const FighterObject* m = ChrGetTeamMember(owner, i);
    if (m == nullptr) return 0;
    if (behind(m)) return 1;
  }
}

}  // extern "C"
