#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The opponent as one tick saw it.
struct OpponentSample {
  float x = 0, y = 0, z = 0;  // a non-finite coordinate is stored as 0
  kelprun::i32 phase = 0;     // +3268: 2 starting, 1 out, 4 recovery
  kelprun::u32 flags = 0;     // +532
  kelprun::i32 action = 0;    // +1512
};

// What a brain's routes did, in record order.
struct AiStats {
  kelprun::u64 ticks, charges, guards, punishes, anti_airs, confirmed, strings, spirit_arts, special_enders, power_ups,
      ruzi_bursts, ruzi_bursts_seen, ghosts, ticks_blocking, ticks_hit, routes, dropped, blocked, whiffed, sidesteps,
      sidesteps_seen, evades, punished, frame_traps, respects, plus, minus, burst_cancels, burst_cancels_seen,
      tag_presses, spirit_arts_out, special_enders_out, runs, hits, runs_of_3, longest;
};
static_assert(sizeof(AiStats) == 36 * sizeof(kelprun::u64), "36 counters");

// A plan of presses carried out one at a time, watched to its outcome.
struct AiRoute {
  std::vector<kelprun::u32> steps;
  kelprun::u64 next = 0;  // the next step to press
  bool confirm = false;   // goes on only while its presses hit
  kelprun::i32 wait = 0;
  kelprun::i32 timeout = 0;  // ticks the current press has left to come out
  kelprun::u32 press_damage = 0;
  kelprun::i32 press_action = 0;
  kelprun::u32 ender = 0;  // a special attack or spirit art after the steps; 0 none
  bool ender_pressed = false;
  bool hit = false;
  bool came_out = false;
  bool hit_since_press = false;
  bool blocked = false;
  std::string name;
};

// One CPU fighter's brain, keyed by its fighter object.
struct AiBrain {
  kelprun::u32 fighter = 0;
  kelprun::u32 slot = 0;
  kelprun::u64 ticks = 0;
  kelprun::u32 last_word = 0;
  std::deque<kelprun::u32> queue;
  bool playing_ghost = false;
  std::array<OpponentSample, 32> seen{};
  kelprun::i32 last_seen_phase = 0;
  bool defend = false, sidestep = false, decided = false, punish_tried = false;
  kelprun::i32 hit_ticks = 0;
  kelprun::i32 burst_cooldown = 0;
  kelprun::i32 power_up_cooldown = 0;
  bool power_up_seen = false;
  float own_reach = 1.4f;
  float opponent_reach = 1.4f;
  kelprun::u32 rng = 1;
  AiRoute route;
  bool route_active = false;
  bool after_block = false;
  kelprun::i32 since_block = 0;
  bool burst_cancel_tried = false;
  bool exchange_on = false, exchange_contact = false, own_busy = false, opponent_busy = false;
  kelprun::u64 own_free_tick = 0, opponent_free_tick = 0;
  kelprun::i32 advantage = 0;  // of the last exchange, in ticks / S
  kelprun::i32 since_exchange = 1000;
  kelprun::i32 evade_window = 0;
  bool evade_touched = false;
  kelprun::i32 punish_window = 0;
  kelprun::i32 burst_watch = 0, cancel_watch = 0, sidestep_watch = 0;
  float burst_spirit_needed = 0.8f;
  float burst_spirit = 0;
  kelprun::u32 last_opponent_damage = 0;
  kelprun::i32 run_hits = 0;
  kelprun::i32 since_run_hit = 0;
  float last_distance = -1.0f;
  std::string why;
  AiStats stats{};
};

// The seed of a new brain from its slot and fighter; never 0.
kelprun::u32 ai_seed(kelprun::u32 slot, kelprun::u32 fighter);
// A new brain for the fighter in that slot, seeded.
AiBrain init_ai_brain(kelprun::u32 slot, kelprun::u32 fighter);
// One xorshift32 step: the draw and the new state.
kelprun::u32 ai_draw(AiBrain& brain);
// A draw taken mod 100.
kelprun::u32 ai_percent_draw(AiBrain& brain);
// A percent roll; p <= 0 answers false without drawing.
bool ai_chance(AiBrain& brain, int p);

}  // namespace talvok
