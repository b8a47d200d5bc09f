/*
 * Picks the button word a CPU fighter presses this tick. choose_ai_route lets observe_ai_tick
 * update the brain and build the view, then asks in a fixed order: hit stun, a running route,
 * defence, a held guard, queued input, a busy fighter and last the free choices. An empty optional
 * passes the tick on to the next choice, while a word in it, even 0, ends the tick. Plans that
 * last longer than a tick live in the brain's queue and route.
 */
#include "routes/choose_route.h"

#include <algorithm>
#include <optional>

#include "brain/smart_ai_state.h"
#include "ghosts/ghost_player.h"
#include "routes/fighter_fields.h"
#include "routes/observation.h"
#include "routes/opponents.h"
#include "routes/route_plan.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr u32 kBurstButton = 0x2000000;
constexpr u32 kTagButton = 0x01000000;
// The burst and tag bits pressed together.
constexpr u32 kPowerUpButtons = 0x03000000;

// One tick's decision with what it needs around it.
struct Decision {
  SmartAiState& s;
  const kelprun::GuestMemory& memory;
  AiBrain& brain;
  u32 fighter;
  u32 opponent;
  i32 tier;
  const AiView& v;

  const AiTierRow& row() const { return *v.row; }
  i32 scale() const { return v.scale; }

  // Starts the route and takes its first word in the same tick, so no tick is lost between the
  // decision and the press.
  u32 start_route(const RouteRequest& request) {
    start_ai_route(brain, row(), v.spirit, request);
    return step_ai_route(brain, row(), memory, opponent, 0, v.own_action, scale());
  }
  u32 queue_and_press(u32 word, int hold, int release, const char* why) {
    queue_ai_presses(brain, {word}, hold, release, scale());
    brain.why = why;
    return pop_ai_input(brain);
  }

  u32 hit_stun();
  std::optional<u32> defence();
  u32 busy();
  std::optional<u32> free_item();
  std::optional<u32> frame_trap_after_block();
  std::optional<u32> punish();
  std::optional<u32> power_up();
  std::optional<u32> tag();
  u32 spacing_or_close();
};

// Being hit voids the plan: the queue, the route and the block follow-up are dropped first, or
// their remains would play on after the stun.
u32 Decision::hit_stun() {
  brain.queue.clear();
  brain.route_active = false;
  brain.route = AiRoute{};
  brain.after_block = false;
  // The roll stands last, so it is drawn only when a burst is possible; after a failed roll it is
  // drawn again on the next tick that qualifies.
  if (row().ruzi_burst_percent > 0 && brain.burst_cooldown == 0 && v.spirit >= brain.burst_spirit_needed &&
      brain.hit_ticks >= scale() * row().burst_hit_ticks && ai_chance(brain, row().ruzi_burst_percent)) {
    // Kept for count_down_watches, which raises the spirit needed above this value when no burst
    // shows within 10 * scale ticks.
    brain.burst_spirit = v.spirit;
    brain.burst_cooldown = 150 * scale();
    brain.burst_watch = 10 * scale();
    ++brain.stats.ruzi_bursts;
    brain.why = "ruzi burst";
    return kBurstButton;
  }
  return 0;
}

std::optional<u32> Decision::defence() {
  // A learned reach below 1.4 counts as 1.4, so the answered range is at least 1.89; a reach of 2
  // extends it to 2.7.
  if (!v.threat || v.distance > std::max(1.4f, brain.opponent_reach) * 1.35f) return std::nullopt;
  const bool minus_recent = brain.since_exchange < 15 * scale() && brain.advantage <= -2;
  // Gives one roll per attack instead of one per tick: observe_ai_tick clears decided when the
  // opponent's sampled phase returns to 0.
  if (!brain.decided) {
    brain.decided = true;
    bool defend = false;
    // A failed respect roll still leaves the ordinary defend roll below.
    if (minus_recent && ai_chance(brain, row().respect_percent)) {
      ++brain.stats.respects;
      defend = true;
    } else if (ai_chance(brain, row().defend_percent)) {
      defend = true;
    }
    brain.defend = defend;
    brain.sidestep =
        defend && v.sample.phase == 2 && v.own_phase == 0 && !v.guarding && ai_chance(brain, row().sidestep_percent);
    if (brain.sidestep) {
      brain.queue.clear();
      queue_sidestep(brain, scale());
      brain.why = "sidestep";
      return pop_ai_input(brain);
    }
    if (defend) ++brain.stats.guards;
  }
  // The guard replaces an empty queue, a ghost, or whatever a fighter in phase 0 had queued; other
  // presses queued in another phase are left to finish.
  if (brain.defend && !brain.sidestep && (brain.queue.empty() || brain.playing_ghost || v.own_phase == 0)) {
    brain.queue.clear();
    brain.why = "guard";
    return v.back;
  }
  return std::nullopt;
}

u32 Decision::busy() {
  const bool opponent_free = v.opponent_phase != 1 && v.opponent_phase != 2 && v.opponent_phase != 4 &&
                             (v.opponent_flags & (kHitStunFlags | kGuardFlag)) == 0;
  if (!brain.after_block || v.own_phase != 4 || !opponent_free || brain.burst_cancel_tried) return 0;
  // Marked before the roll, so a failed roll is not repeated on the next tick.
  brain.burst_cancel_tried = true;
  if (row().burst_cancel_percent > 0 && brain.burst_cooldown == 0 && v.spirit >= brain.burst_spirit_needed &&
      ai_chance(brain, row().burst_cancel_percent)) {
    brain.burst_cooldown = 150 * scale();
    brain.cancel_watch = 10 * scale();
    ++brain.stats.burst_cancels;
    brain.why = "burst cancel";
    return kBurstButton;
  }
  return 0;
}

std::optional<u32> Decision::frame_trap_after_block() {
  if (!brain.after_block) return std::nullopt;
  // The follow-up stays open for 12 * scale ticks, waiting for the opponent to guard within range.
  // The first tick that fits spends it, whatever the roll gives.
  if (++brain.since_block > 12 * scale()) brain.after_block = false;
  if (!brain.after_block || !fighter_guarding(memory, opponent) || v.distance > brain.own_reach * 1.4f) {
    return std::nullopt;
  }
  brain.after_block = false;
  if (!ai_chance(brain, row().frame_trap_percent)) return std::nullopt;
  ++brain.stats.frame_traps;
  const bool low = tier >= 4 && ai_percent_draw(brain) < 30;
  return start_route({3, tier >= 2, low, "frame trap", false});
}

std::optional<u32> Decision::punish() {
  // With an own reach of 2 the limit is 2.5, or 4.4 while an evade's punish window is open.
  // Between the two the fighter walks forward and leaves punish_tried clear, so the punish can
  // still come once it is in reach.
  const float factor = brain.punish_window > 0 ? 2.2f : 1.25f;
  if (v.sample.phase != 4 || brain.punish_tried || v.distance > brain.own_reach * factor) return std::nullopt;
  if (v.distance > brain.own_reach * 1.25f) {
    brain.why = "close in to punish";
    return v.forward;
  }
  brain.punish_tried = true;
  // An open punish window lifts the chance to at least 50.
  const int p = brain.punish_window > 0 ? std::max(row().punish_percent, 50) : row().punish_percent;
  if (!ai_chance(brain, p)) return std::nullopt;
  ++brain.stats.punishes;
  if (brain.punish_window > 0) ++brain.stats.punished;
  brain.punish_window = 0;
  return start_route({row().string_length, tier >= 2, false, "punish", true});
}

std::optional<u32> Decision::power_up() {
  const i32 action = v.own_action;
  if (row().power_up_mode <= 0 || brain.power_up_seen || brain.power_up_cooldown != 0 || v.spirit_max <= 0 ||
      v.spirit < v.spirit_max - 0.01f || (v.own_flags & kGuardFlag) != 0 ||
      (action != 0 && action != 1 && action != 22)) {
    return std::nullopt;
  }
  // Mode 1 takes any moment that got this far; higher modes wait for low health, a stunned
  // opponent, its phase 4 or enough distance.
  const bool good_moment = row().power_up_mode == 1 || v.health_ratio < 0.6f ||
                           (v.opponent_flags & kHitStunFlags) != 0 || v.sample.phase == 4 ||
                           v.distance > brain.opponent_reach * 1.8f;
  if (!good_moment) return std::nullopt;
  brain.power_up_cooldown = 30 * scale();
  return queue_and_press(kPowerUpButtons, 2, 2, "power up");
}

std::optional<u32> Decision::tag() {
  const i32 action = v.own_action;
  const u32 side = brain.slot & 1;
  const u64 frame = gpu_frame_number();
  if (row().tag_percent <= 0 || v.threat || (v.own_flags & kBusyFlags) != 0 ||
      (action != 0 && action != 1 && action != 22) ||
      frame < s.match.last_tag_frame[side] + static_cast<u64>(300 * scale())) {
    return std::nullopt;
  }
  float ratio = 0;
  if (tag_partner_ready(memory, brain.slot, ratio) == 0) return std::nullopt;
  // At health 0.35 the partner needs more than 0.60, so the fighter does not leave for one hardly
  // better off.
  const bool hurt = v.health_ratio < 0.4f && ratio > v.health_ratio + 0.25f;
  const bool wake = tier >= 5 && (v.opponent_flags & 0x08000000) != 0 && ratio > 0.5f;
  if ((!hurt && !wake) || !ai_chance(brain, row().tag_percent)) return std::nullopt;
  // Used twice: for the 300 * scale frames between presses above, and by watch_partner_switches,
  // which waits for this fighter to leave the field.
  s.match.last_tag_frame[side] = frame;
  s.match.tag_fighter[side] = fighter;
  ++s.match.tag_presses[side];
  ++brain.stats.tag_presses;
  return queue_and_press(kTagButton, 1, 2, hurt ? "tag out (hurt)" : "tag in (wakeup)");
}

u32 Decision::spacing_or_close() {
  const float R = v.distance;
  // With an own reach of 2 the fighter closes in from beyond 2.2, and from tier 4 up it may dash
  // beyond 5.
  if (R > brain.own_reach * 1.1f) {
    // Near the opponent's learned reach, a tier that reads it sometimes waits instead of walking
    // in.
    if (row().reads_reach == 1 && R < brain.opponent_reach * 1.5f && ai_percent_draw(brain) < 30) return 0;
    if (tier >= 4 && R > brain.own_reach * 2.5f && ai_percent_draw(brain) < 10) {
      queue_ai_presses(brain, {v.forward, 0, v.forward}, 1, 0, scale());
      brain.why = "dash";
      return pop_ai_input(brain);
    }
    return v.forward;
  }
  if (brain.since_exchange < 4 * scale() && brain.advantage >= 2 && ai_chance(brain, row().frame_trap_percent)) {
    ++brain.stats.frame_traps;
    return start_route({row().string_length, tier >= 2, false, "plus: press", false});
  }
  if (ai_chance(brain, row().string_percent)) {
    ++brain.stats.strings;
    const bool low = tier >= 3 && ai_percent_draw(brain) < 20;
    return start_route({row().string_length, tier >= 2, low, "string", false});
  }
  if (row().reads_reach == 1 && ai_percent_draw(brain) < 15) return v.back;
  return 0;
}

// The order is the priority: short openings come before power-ups, tags and ghosts, which can wait
// for a later tick. A choice that does not apply or fails its roll falls through to the next.
std::optional<u32> Decision::free_item() {
  if (auto w = frame_trap_after_block()) return w;
  if (auto w = punish()) return w;
  const float R = v.distance;
  if ((v.opponent_flags & 0x100000) != 0 && R <= brain.own_reach * 1.5f && ai_chance(brain, row().confirm_percent)) {
    return start_route({row().string_length, false, false, "hit confirm", false});
  }
  if (v.height > 0.6f && R <= brain.own_reach * 1.6f && ai_chance(brain, row().anti_air_percent)) {
    ++brain.stats.anti_airs;
    return queue_and_press(0x40, 1, 3, "anti-air");
  }
  if (auto w = power_up()) return w;
  if (auto w = tag()) return w;
  if (row().charge_percent > 0 && v.spirit_max > 0 && v.spirit < v.spirit_max - 0.01f && !v.threat &&
      R > std::max(2.4f, brain.opponent_reach * 2.2f) && ai_chance(brain, row().charge_percent)) {
    ++brain.stats.charges;
    return queue_and_press(0x10, tier == 6 ? 10 : 6, 1, "charge");
  }
  // Closing is measured per tick, so its limit shrinks with the scale: 0.09 at 1 and 0.045 at 2.
  if (row().sidestep_percent > 0 && R > 1.4f && R < 3.5f && v.closing > 0.09f / static_cast<float>(scale()) &&
      ai_chance(brain, row().sidestep_percent / 3)) {
    queue_sidestep(brain, scale());
    brain.why = "sidestep the rush";
    return pop_ai_input(brain);
  }
  // A percentage of 40 gives 40 / 8 + 1 = 6, and the + 1 keeps small ones above zero. play_ghost
  // stands last because it refills the queue.
  if (s.ghost_sparring && row().ghost_percent > 0 && ai_chance(brain, row().ghost_percent / 8 + 1) &&
      play_ghost(s, brain, R)) {
    return pop_ai_input(brain);
  }
  return std::nullopt;
}

}  // namespace

// Call it once per tick for a brain, since observe_ai_tick advances the counters and cooldowns on
// each call.
u32 choose_ai_route(SmartAiState& s, const kelprun::GuestMemory& memory, AiBrain& brain, u32 fighter, u32 opponent,
                    i32 tier) {
  const AiView v = observe_ai_tick(memory, brain, fighter, opponent, tier, ai_tick_scale());
  Decision d{s, memory, brain, fighter, opponent, tier, v};
  if (v.hit) return d.hit_stun();
  if (brain.route_active) {
    const u32 w = step_ai_route(brain, d.row(), memory, opponent, v.own_phase, v.own_action, v.scale);
    // A route that ended without a word leaves this tick to the choices below.
    if (brain.route_active || w != 0) return w;
  }
  if (auto w = d.defence()) return *w;
  // Keeps an existing guard up while the threat lasts, even where defence declined, as it does
  // beyond its range.
  if (v.guarding && v.threat) return v.back;
  if (!brain.queue.empty()) return pop_ai_input(brain);
  if (v.own_phase != 0 || v.own_action >= 48) return d.busy();
  if (auto w = d.free_item()) return *w;
  return d.spacing_or_close();
}

}  // namespace talvok
