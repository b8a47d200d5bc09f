/*
 * Reads both fighters once per tick and turns them into the view the decisions use, updating the
 * brain's counters on the way. Distance, height and threat come from a ring of opponent samples
 * and lag by the tier's reaction time, while the fighter's own state and the hit and exchange
 * statistics use current values. Several steps compare with the previous tick, so each old value
 * must be used before it is replaced. Windows and cooldowns count ticks and are therefore
 * multiplied by the scale.
 */
#include "routes/observation.h"

#include <algorithm>
#include <cmath>

#include "routes/fighter_fields.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using namespace fighter_field;

namespace {

constexpr i32 kRuziBurstAction = 54;

OpponentSample read_sample(const kelprun::GuestMemory& memory, u32 opponent) {
  // Filled by position, so this order must match the fields of OpponentSample.
  return {fighter_float(memory, opponent, kPosition),     fighter_float(memory, opponent, kPosition + 4),
          fighter_float(memory, opponent, kPosition + 8), fighter_int(memory, opponent, kPhase),
          fighter_word(memory, opponent, kActionFlags),   fighter_int(memory, opponent, kAction)};
}

// The burst and sidestep watches: whether the press came out, and what a burst that did not
// come out costs.
void count_down_watches(AiBrain& brain, i32 own_action, i32 scale) {
  if (brain.burst_watch > 0) {
    --brain.burst_watch;
    if (own_action == kRuziBurstAction) {
      ++brain.stats.ruzi_bursts_seen;
      brain.burst_watch = 0;
    } else if (brain.burst_watch == 0) {
      // A burst pressed at spirit 2 that did not come out raises the need to 2.1, and the cooldown
      // is cut to at most 30 * scale so that a retry can come sooner.
      brain.burst_spirit_needed = std::max(brain.burst_spirit_needed, brain.burst_spirit + 0.1f);
      brain.burst_cooldown = std::min(brain.burst_cooldown, 30 * scale);
    }
  }
  if (brain.cancel_watch > 0) {
    --brain.cancel_watch;
    if (own_action == kRuziBurstAction) {
      ++brain.stats.burst_cancels_seen;
      brain.cancel_watch = 0;
    } else if (brain.cancel_watch == 0) {
      // A missed cancel shortens the cooldown too, but leaves the spirit needed as it was.
      brain.burst_cooldown = std::min(brain.burst_cooldown, 30 * scale);
    }
  }
  if (brain.sidestep_watch > 0) {
    --brain.sidestep_watch;
    if (own_action == 6 || own_action == 7 || own_action == 16 || own_action == 17) {
      ++brain.stats.sidesteps_seen;
      brain.sidestep_watch = 0;
    }
  }
}

// The brain's hits on the opponent, counted in runs.
void follow_hit_run(AiBrain& brain, u32 opponent_damage, bool opponent_hit, i32 scale) {
  AiStats& stats = brain.stats;
  // Unsigned, so a drop in damage wraps to a large number; the test below rejects drops, and also
  // jumps of 20000 or more.
  const u32 rise = opponent_damage - brain.last_opponent_damage;
  if (opponent_damage > brain.last_opponent_damage && rise < 20000 && opponent_hit) {
    ++brain.run_hits;
    brain.since_run_hit = 0;
  } else if (!opponent_hit && brain.run_hits > 0 && ++brain.since_run_hit > 2 * scale) {
    // At scale 2 the run closes on the fifth tick out of hit stun since its last counted hit.
    ++stats.runs;
    stats.hits += static_cast<u64>(brain.run_hits);
    if (brain.run_hits >= 3) ++stats.runs_of_3;
    stats.longest = std::max(stats.longest, static_cast<u64>(brain.run_hits));
    brain.run_hits = 0;
  }
  brain.last_opponent_damage = opponent_damage;
}

// 1 attacking, 2 in hit stun, 3 guarding, 0 free.
int exchange_state(i32 phase, u32 flags) {
  // The phase is tested first, so a fighter in an attack phase counts as attacking whatever its
  // flags say.
  if (phase == 1 || phase == 2 || phase == 4) return 1;
  if ((flags & kHitStunFlags) != 0) return 2;
  if ((flags & kGuardFlag) != 0) return 3;
  return 0;
}

// An exchange runs from the first tick either side is busy to the first tick both are free. It
// changes the advantage only if somebody was hit or guarded in it.
void follow_exchange(AiBrain& brain, int own_state, int opponent_state, i32 scale) {
  if (own_state != 0 || opponent_state != 0) {
    if (!brain.exchange_on) {
      brain.exchange_on = true;
      brain.exchange_contact = false;
    }
    if (own_state >= 2 || opponent_state >= 2) brain.exchange_contact = true;
  }
  // A change from busy to free marks the free tick, so last tick's busy flags are read here before
  // they are replaced below.
  if (brain.own_busy && own_state == 0) brain.own_free_tick = brain.ticks;
  if (brain.opponent_busy && opponent_state == 0) brain.opponent_free_tick = brain.ticks;
  ++brain.since_exchange;
  brain.own_busy = own_state != 0;
  brain.opponent_busy = opponent_state != 0;
  if (!brain.exchange_on || own_state != 0 || opponent_state != 0) return;
  brain.exchange_on = false;
  if (!brain.exchange_contact) return;
  brain.since_exchange = 0;
  // Positive when the opponent got free later: own tick 100 and opponent tick 106 give 6 / 2 = 3
  // at scale 2. The casts turn a wrapped difference into a negative number.
  brain.advantage = static_cast<i32>(static_cast<u32>(brain.opponent_free_tick - brain.own_free_tick)) / scale;
  if (brain.advantage >= 2) ++brain.stats.plus;
  if (brain.advantage <= -2) ++brain.stats.minus;
}

}  // namespace

AiView observe_ai_tick(const kelprun::GuestMemory& memory, AiBrain& brain, u32 fighter, u32 opponent, i32 tier,
                       i32 scale) {
  AiView v;
  v.row = &ai_tier_row(tier);
  v.scale = scale;
  const AiTierRow& row = *v.row;
  ++brain.ticks;
  ++brain.stats.ticks;
  brain.why.clear();

  // Stored before the lookup, so a delay of 0 finds this tick's sample.
  brain.seen[brain.ticks % 32] = read_sample(memory, opponent);
  // 8 reaction ticks at scale 2 look 16 ticks back. The cap keeps early ticks on samples already
  // stored, and the product must stay below 32, the length of the ring.
  const u64 delay = std::min<u64>(static_cast<u64>(scale * row.reaction_ticks), brain.ticks - 1);
  v.sample = brain.seen[(brain.ticks - delay) % 32];

  const float own_x = fighter_float(memory, fighter, kPosition);
  const float own_y = fighter_float(memory, fighter, kPosition + 4);
  const float own_z = fighter_float(memory, fighter, kPosition + 8);
  const float dx = v.sample.x - own_x;
  const float dz = v.sample.z - own_z;
  v.distance = std::sqrt(dx * dx + dz * dz);
  v.height = v.sample.y - own_y;
  // Positive while the gap shrinks; a negative last_distance means there is no earlier one to
  // compare.
  v.closing = brain.last_distance >= 0 ? brain.last_distance - v.distance : 0.0f;
  brain.last_distance = v.distance;

  // The low 16 bits are one full turn, brought to radians by 2 pi / 65536. At 0x4000, a quarter
  // turn, the sine is 1 and the cosine about 0, so the sign of dx picks forward and back.
  const float facing = static_cast<float>(fighter_word(memory, fighter, kFacing) & 0xFFFF) * 9.58738e-5f;
  if (std::sin(facing) * dx + std::cos(facing) * dz >= 0) {
    v.back = 4;
    v.forward = 8;
  } else {
    v.back = 8;
    v.forward = 4;
  }

  v.own_flags = fighter_word(memory, fighter, kActionFlags);
  v.own_phase = fighter_int(memory, fighter, kPhase);
  v.own_action = fighter_int(memory, fighter, kAction);
  if (v.own_action >= 386 && v.own_action <= 389 && !brain.power_up_seen) {
    ++brain.stats.power_ups;
    brain.power_up_seen = true;
  }
  if (brain.power_up_cooldown > 0) --brain.power_up_cooldown;

  v.spirit = fighter_float(memory, fighter, kSpirit);
  v.spirit_max = fighter_float(memory, fighter, kSpiritMax);
  const auto health =
      static_cast<i32>(fighter_word(memory, fighter, kMaxHealth) - fighter_word(memory, fighter, kDamage));
  // The divisor is at least 1, so a base health of 0 does not divide by zero.
  v.health_ratio =
      static_cast<float>(health) / static_cast<float>(std::max(fighter_int(memory, fighter, kBaseHealth), 1));

  count_down_watches(brain, v.own_action, scale);

  v.opponent_phase = fighter_int(memory, opponent, kPhase);
  v.opponent_flags = fighter_word(memory, opponent, kActionFlags);
  // The opponent stunned or guarding during own phase 1 shows a distance that reached. The
  // estimate moves a tenth of the way there: 2.0 with contact at 3.0 becomes 2.1.
  if ((v.opponent_flags & 0x120000) != 0 && v.own_phase == 1) {
    brain.own_reach = 0.9f * brain.own_reach + 0.1f * std::clamp(v.distance, 0.5f, 3.5f);
  }
  // Learned once per attack, on the tick the sampled phase turns to 2, so a long attack weighs no
  // more than a short one.
  if (v.sample.phase == 2 && brain.last_seen_phase != 2 && row.reads_reach == 1) {
    brain.opponent_reach = 0.85f * brain.opponent_reach + 0.15f * std::clamp(v.distance, 0.5f, 3.5f);
  }
  if (v.sample.phase != brain.last_seen_phase && v.sample.phase == 0) {
    brain.decided = false;
    brain.punish_tried = false;
  }
  if (v.sample.phase != 4) brain.punish_tried = false;
  // Replaced only after the tests above, which need last tick's phase.
  brain.last_seen_phase = v.sample.phase;
  if (brain.burst_cooldown > 0) --brain.burst_cooldown;

  v.hit = (v.own_flags & kHitStunFlags) != 0;
  v.guarding = fighter_guarding(memory, fighter);
  v.threat = v.sample.phase == 1 || v.sample.phase == 2;
  brain.hit_ticks = v.hit ? brain.hit_ticks + 1 : 0;
  if ((v.own_flags & kGuardFlag) != 0) ++brain.stats.ticks_blocking;
  if (v.hit) ++brain.stats.ticks_hit;

  const bool opponent_hit = (v.opponent_flags & kHitStunFlags) != 0;
  follow_hit_run(brain, fighter_word(memory, opponent, kDamage), opponent_hit, scale);
  follow_exchange(brain, exchange_state(v.own_phase, v.own_flags), exchange_state(v.opponent_phase, v.opponent_flags),
                  scale);

  if (brain.evade_window > 0) {
    --brain.evade_window;
    // One hit or guard spoils the evade for the rest of the window.
    if (v.hit || v.guarding) brain.evade_touched = true;
    if (!brain.evade_touched && v.opponent_phase == 4) {
      ++brain.stats.evades;
      brain.punish_window = 20 * scale;
      brain.evade_window = 0;
      brain.punish_tried = false;
    }
  }
  // Also runs in the tick that opens the window: at scale 2 it is set to 40 and the decisions see
  // 39.
  if (brain.punish_window > 0) --brain.punish_window;
  return v;
}

}  // namespace talvok
