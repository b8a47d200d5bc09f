/*
 * Packs a hit into one word by combining the attack's flags, height and strength with the
 * defender's counter state and one reaction kind. BtlBuildReactionWord settles the counter bit
 * first, because that bit can change which reaction column is read. It also rewrites the attack
 * set before reading the kind, so forced flights and launches feed the same choice. The kind comes
 * from air_kind or ground_kind, which look at the defender's state and the word still stored from
 * an earlier hit.
 */
#include "battle/hits/reaction_word.h"

#include "battle/attach/attach_triggers.h"
#include "battle/pair_event.h"
#include "core/base/game_rand.h"
#include "core/base/math_utils.h"
#include "fighters/chr_status.h"

namespace {

// +532 bits.
constexpr uint32_t kAirStates = 0x18, kAttacking = 0x2000, kCounterStates = 0x100C000, kRecovering = 0x400,
                   kOpenGuard = 0x80, kDown = 0x100000, kLyingStates = 0x600000, kDizzy = 0x8000000;
constexpr uint32_t kAirborne = 0x4;      // +540
constexpr uint32_t kCountersAlways = 0x8000;  // flags A
constexpr uint32_t kCursed = 0x40000000;  // the timed state that turns every hit into a set flight
constexpr uint32_t kCursedProperty = 0x80000;
constexpr int32_t kCounterAction = 57, kHighLaunchAction = 296, kCounterMargin = 5;

struct BitMap {
  uint32_t from, to;
};
constexpr BitMap kFlagsA[] = {{0x2000, 0x200000}, {0x1000, 0x400000}, {0x8000, 0x800000},
                              {0x2, 0x1000000},   {0x200, 0x2000000}};
constexpr BitMap kFlagsB[] = {{0x1, 0x4000000}, {0x2, 0x8000000}, {0x4, 0x40}};

// Kind 7 gives 0x800 << 5 = 0x10000. Kinds 0 and 1 would shift by a negative amount, so callers
// deal with them first.
uint32_t kind_bit(int32_t k) { return kReactKind2 << (k - 2); }

template <size_t N>
uint32_t mapped(uint32_t word, const BitMap (&map)[N]) {
  uint32_t out = 0;
  for (const BitMap& m : map)
    if ((word & m.from) != 0) out |= m.to;
  return out;
}

uint32_t height_bits(int32_t height) { return height == 2 ? 0x20 : height == 1 ? 0x10 : 0x8; }

// Exactly one bit comes back: 0 gives 0x1, 2 and 3 give 0x4, and every other value, negatives
// included, gives 0x2.
uint32_t strength_bits(int32_t strength) {
  if (strength == 2 || strength == 3) return 0x4;
  return strength == 0 ? 0x1 : 0x2;
}

// The defender's attack has not yet reached its active time (less 5 frames): its action record
// (+92) names a timing record at its word +24 whose +12 holds the active time in seconds.
bool before_active_time(const FighterObject* d) {
  if (d->side_record == 0) return false;
  const uint32_t timing = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(d->side_record))[6];
  if (timing == 0) return false;
  const float active = reinterpret_cast<const float*>(static_cast<uintptr_t>(timing))[3];
  // With an active time at frame 20 this holds through frame 14 and ends at 15. Without an action
  // or timing record the answer is false, so no counter comes from it.
  return frames_from_seconds(d->action_time) < frames_from_seconds(active) - kCounterMargin;
}

bool open_to_counter(const FighterObject* d, uint32_t flags_a) {
  const bool protected_state =
      ChrStatusFlagsB(d, 3) != 0 || d->action_timers[0] > 0 || d->action_timers[1] > 0;
  if (!protected_state || (flags_a & kCountersAlways) != 0) return true;
  // A running second timer shuts out counters whatever the count. The other protections give way
  // once the reaction count, fed by ChrAddReactionCount, reaches 4.
  return d->action_timers[1] <= 0 && d->reaction_count >= 4;
}

// The counter bits of the defender's own state, before the forced ones.
uint32_t state_counter(const FighterObject* d, uint32_t flags_a) {
  if (!open_to_counter(d, flags_a)) return 0;
  const uint32_t s = d->status[kFighterStatus532];
  if ((s & kAttacking) == 0) return d->action == kCounterAction ? kReactCounter : 0;
  if ((s & kCounterStates) != 0) return kReactCounter;
  // Both bits are needed for the open counter; recovery alone falls through to the active-time
  // test.
  if ((s & kRecovering) != 0 && (s & kOpenGuard) != 0) return kReactOpenCounter | kReactCounter;
  return before_active_time(d) ? kReactCounter : 0;
}

bool forced_counter(const FighterObject* d) {
  const bool down = (d->status[kFighterStatus532] & kDown) != 0;
  switch (d->team_presets[3]) {
    case 3: return true;
    // A down defender skips the draw through the short circuit. Drawing anyway would shift the
    // random sequence for whatever draws next.
    case 2: return !down && game_rand_range(0, 100) >= 50;
    case 1: return !down;
    default: return false;
  }
}

void set_reactions(HitVolumeSet* s, int32_t k) {
  for (int32_t& r : s->reactions) r = k;
}

float& word_float(uint32_t& w) { return *reinterpret_cast<float*>(&w); }

// Every hit of a cursed defender becomes a fixed four-frame flight.
void set_flight(HitVolumeSet* s) {
  // All three columns become kind 10, so ground and air agree, except that air_kind turns it into
  // kind 7 under the counter rule.
  set_reactions(s, 10);
  s->trajectory[0] = 4;
  s->trajectory[1] = 0;
  word_float(s->trajectory[2]) = 2.0f;
  word_float(s->trajectory[3]) = 0.26f;
  word_float(s->trajectory[4]) = 25.0f;
}

uint32_t air_kind(HitVolumeSet* s, const FighterObject* d, bool counter_rule) {
  const int32_t k = s->reactions[2];
  // Kind 1 is settled before the counter rule, so even a counter hit leaves it as it is.
  if (k == 1) return kReactKind1;
  if (counter_rule) {
    if (k != 7) {
      s->launch[0] = 0.2302f;
      s->launch[1] = 0.0392f;
    }
    word_float(s->trajectory[4]) = 99999.0f;
    word_float(s->trajectory_alt[4]) = 99999.0f;
    return kReactKind7 | 0x200000;
  }
  // The stored word still describes an earlier hit. If that was kind 7, a second one drops to kind
  // 6, whose launch curve has half the vertical speed.
  const bool launched_before = (d->status[kFighterStatus548] & kReactKind7) != 0;
  switch (k) {
    case 10: case 9: case 6: return kind_bit(k);
    case 7: return kind_bit(launched_before ? 6 : 7);
    default: return kind_bit(8);
  }
}

// Columns A (standing), B (down after a kind 3 or 4) and C (dizzy) of the ground kinds.
uint32_t ground_kind(int32_t k, const FighterObject* d) {
  const uint32_t s = d->status[kFighterStatus532];
  if (k == 1) return kReactKind1;
  // Lying outranks every kind but 1, so a launching attack gets the lying reaction here.
  if ((s & kLyingStates) != 0) return kReactLying;
  if (k >= 5 && k <= 10) return kind_bit(k);
  if (k < 0 || k > 10) return 0;
  const bool dizzy = (s & kDizzy) != 0;
  // 0x3000 covers kinds 3 (0x1000) and 4 (0x2000).
  const bool down_after_turn = (s & kDown) != 0 && (d->status[kFighterStatus548] & 0x3000) != 0;
  // Only kinds 0, 2, 3 and 4 get this far. Dizzy is tested first because the two states differ on
  // kind 0: dizzy gives no kind, down gives kind 8.
  if (dizzy) return k == 0 ? 0 : kind_bit(8);
  if (down_after_turn) return kind_bit(8);
  return k == 0 ? 0 : kind_bit(k);
}

}  // namespace

extern "C" {

int32_t BtlStrengthLevel(uint32_t word) {
  switch (word & 0x7) {
    case 0x4: return 2;
    case 0x2: return 1;
    case 0x1: return 0;
    default: return -1;
  }
}

uint32_t BtlBuildReactionWord(FighterObject* a, HitVolumeSet* s, FighterObject* d, int32_t front, const ShotObject*) {
  uint32_t word = mapped(s->flags_b, kFlagsB) | height_bits(s->height_class) | strength_bits(s->strength) |
                  mapped(s->flags_a, kFlagsA);
  word |= state_counter(d, s->flags_a);
  if (a->action == kHighLaunchAction) {
    // Done before the flight test below, so a set flight replaces kind 9 where both apply.
    s->launch_angle = 0x6000;
    set_reactions(s, 9);
  }
  // Asked only when the state gave no counter, so a natural counter uses up no random draw.
  if ((word & kReactCounter) == 0 && forced_counter(d)) word |= kReactCounter;
  if (ChrTestTimedState(d, kCursed, -1) == 1 || (AttachHitProperties(a, d, nullptr, 0, 0) & kCursedProperty) != 0)
    set_flight(s);
  const bool counter_rule = (word & kReactCounter) != 0 && GameEventBlock.counter_hit_rule == 1;
  const bool in_air = (d->status[kFighterStatus540] & kAirborne) != 0 || (d->status[kFighterStatus532] & kAirStates) != 0;
  if (in_air)
    word |= air_kind(s, d, counter_rule);
  else
    word |= ground_kind(counter_rule ? s->reactions[1] : s->reactions[0], d);
  // Just one of the two bits can be set, so the XOR swaps kinds 3 and 4: 0x1000 becomes 0x2000 and
  // back.
  if (front != 0 && (word & 0x3000) != 0) word ^= 0x3000;
  if ((s->flags_a & 0x80000000u) != 0) word |= 0x80000000u;
  return word;
}

}  // extern "C"
