/*
 * Builds a route, a list of button words with an optional ender, and plays it one tick at a time;
 * it also fills the queue of held presses. After start_ai_route has drawn the route, step_ai_route
 * returns a word on the tick of a press and 0 on the others. Each press is judged by how the own
 * phase and action and the opponent's damage and flags change after it. The progress lives in
 * brain.route, and route_active is cleared when the route ends. Random choices use the brain's own
 * generator, so adding or reordering a draw shifts the later ones.
 */
#include "routes/route_plan.h"

#include <algorithm>

#include "routes/fighter_fields.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr u32 kStringStep = 0x80;
constexpr u32 kClosingStep = 0x40;
constexpr u32 kLowOpener = 0x42;
constexpr u32 kSpecialEnders[3] = {0x50, 0x48, 0x42};
constexpr i32 kPhaseOut = 1;
constexpr i32 kPhaseStarting = 2;

void end_route(AiBrain& brain) { brain.route_active = false; }

// The route ends guarded: the frame trap and the burst cancel are armed.
void end_route_blocked(AiBrain& brain) {
  end_route(brain);
  ++brain.stats.blocked;
  brain.why = "route blocked";
  brain.after_block = true;
  brain.since_block = 0;
  brain.burst_cancel_tried = false;
}

// A press goes out: its watch starts.
void start_press_watch(AiBrain& brain, u32 opponent_damage, i32 own_action, i32 scale) {
  AiRoute& route = brain.route;
  // At scale 2 this is 4 ticks of waiting and then up to 20 checks for the move to come out.
  route.wait = 2 * scale;
  route.timeout = 10 * scale;
  route.came_out = route.hit_since_press = false;
  route.press_action = own_action;
  // The damage at the press is the baseline: only a rise above it counts as a hit of this press.
  route.press_damage = opponent_damage;
  route.blocked = false;
  brain.why = route.name;
}

u32 press_step(AiBrain& brain, u64 n, u32 opponent_damage, i32 own_action, i32 scale) {
  // next counts the steps already pressed, so while step n is under way next is n + 1.
  brain.route.next = n + 1;
  start_press_watch(brain, opponent_damage, own_action, scale);
  return brain.route.steps[n];
}

// Whether the press under way came out, hit or was guarded.
void watch_press(AiRoute& route, const kelprun::GuestMemory& memory, u32 opponent, u32 damage, u32 flags, i32 own_phase,
                 i32 own_action, AiStats& stats) {
  if (!route.came_out) {
    // Latched once: either the starting phase or an action other than the one at the press proves
    // that the press was taken.
    if (own_phase == kPhaseStarting || own_action != route.press_action) route.came_out = true;
    if (route.came_out && route.ender_pressed) {
      if (own_action == 192 || own_action == 193) {
        ++stats.spirit_arts_out;
      } else if (!is_spirit_art(route.ender)) {
        ++stats.special_enders_out;  // a spirit art that came out as another move is neither
      }
    }
  }
  if (!route.came_out) return;
  // Hit stun alone counts only while the own attack is out; otherwise stun left by an earlier
  // press could confirm this one. hit lasts for the whole route, hit_since_press for one press.
  if (damage > route.press_damage || ((flags & kHitStunFlags) != 0 && own_phase == kPhaseOut)) {
    route.hit = route.hit_since_press = true;
  }
  if ((flags & kGuardFlag) != 0 || fighter_word(memory, opponent, fighter_field::kPlayState) == 5) {
    route.blocked = true;
  }
}

// Returns 0 on each path. It waits while the ender is starting or is out without a result, and a
// hit outweighs a guard when both were seen.
u32 step_after_ender(AiBrain& brain, i32 own_phase) {
  AiRoute& route = brain.route;
  if (!route.came_out) {
    if (--route.timeout <= 0) end_route(brain);
    return 0;
  }
  if (own_phase == kPhaseStarting) return 0;
  if (own_phase == kPhaseOut && !route.hit_since_press && !route.blocked) return 0;
  if (route.blocked && !route.hit_since_press) {
    end_route_blocked(brain);
  } else {
    end_route(brain);
  }
  return 0;
}

}  // namespace

void start_ai_route(AiBrain& brain, const AiTierRow& row, float spirit, const RouteRequest& request) {
  AiRoute route;
  route.confirm = request.confirm;
  route.name = request.name;
  // The draw comes last in the condition, so a route that may not use a spirit art consumes no
  // random number here. When it is chosen, steps stays empty and the ender is the whole route.
  if (request.spirit_art_allowed && spirit >= 1.0f && row.spirit_art_percent > 0 &&
      ai_percent_draw(brain) < static_cast<u32>(row.spirit_art_percent)) {
    route.ender = ai_percent_draw(brain) < 50 ? 0x90 : 0x30;
  } else {
    if (row.special_ender_percent > 0 && ai_percent_draw(brain) < static_cast<u32>(row.special_ender_percent)) {
      route.ender = kSpecialEnders[ai_draw(brain) % 3];
    }
    // An ender takes the place of the third press. Count 3 with a low opener and no ender gives
    // 0x42, 0x80, 0x40; count 2 with an ender gives 0x80, 0x80 and then the ender. A request for 0
    // steps still presses once.
    const int cap = route.ender != 0 ? 2 : 3;
    const int count = std::max(1, std::min({row.string_length, request.steps, cap}));
    if (request.low_opener) route.steps.push_back(kLowOpener);
    while (static_cast<int>(route.steps.size()) < count) {
      const bool completes = static_cast<int>(route.steps.size()) + 1 == count;
      route.steps.push_back(completes && count >= 2 && route.ender == 0 ? kClosingStep : kStringStep);
    }
  }
  brain.route = std::move(route);
  brain.route_active = true;
  // Leftover queued presses and a ghost are dropped, so they do not play on after the route.
  brain.queue.clear();
  brain.playing_ghost = false;
  ++brain.stats.routes;
}

// The route passed in has to be brain.route, since the watch is started on that one.
u32 press_route_ender(AiRoute& route, AiBrain& brain, u32 opponent_damage, i32 own_action, i32 scale) {
  route.ender_pressed = true;
  if (is_spirit_art(route.ender)) {
    ++brain.stats.spirit_arts;
  } else {
    ++brain.stats.special_enders;
  }
  start_press_watch(brain, opponent_damage, own_action, scale);
  return route.ender;
}

u32 step_ai_route(AiBrain& brain, const AiTierRow& row, const kelprun::GuestMemory& memory, u32 opponent, i32 own_phase,
                  i32 own_action, i32 scale) {
  AiRoute& route = brain.route;
  const u32 damage = fighter_word(memory, opponent, fighter_field::kDamage);
  const u32 flags = fighter_word(memory, opponent, fighter_field::kActionFlags);
  if (route.steps.empty() && !route.ender_pressed) {
    route.ender_pressed = true;
    ++brain.stats.spirit_arts;
    start_press_watch(brain, damage, own_action, scale);
    return route.ender;
  }
  // This runs before the wait below, so a hit or guard during the waiting ticks is remembered.
  if (route.next > 0 || route.ender_pressed)
    watch_press(route, memory, opponent, damage, flags, own_phase, own_action, brain.stats);
  if (route.wait > 0) {
    --route.wait;
    return 0;
  }
  if (route.ender_pressed) return step_after_ender(brain, own_phase);
  const u64 n = route.next;
  if (n == 0) return press_step(brain, 0, damage, own_action, scale);
  if (!route.came_out) {
    if (--route.timeout > 0) return 0;
    // A press that never came out still leads to the ender if an earlier press of the route hit.
    if (route.ender != 0 && route.hit) return press_route_ender(route, brain, damage, own_action, scale);
    ++brain.stats.dropped;
    brain.why = "press lost";
    end_route(brain);
    return 0;
  }
  if (own_phase == kPhaseStarting) return 0;
  const bool last_done = n >= route.steps.size();
  // Without confirm the string is pressed on regardless of the result until its last step; only
  // then does the hit matter.
  if (route.confirm || last_done) {
    if (!route.hit_since_press) {
      if (!route.blocked && own_phase == kPhaseOut) return 0;
      if (route.blocked) {
        end_route_blocked(brain);
      } else {
        ++brain.stats.whiffed;
        brain.why = "route whiffed";
        end_route(brain);
      }
      return 0;
    }
  }
  if (n == 1 && route.confirm) {
    if (!ai_chance(brain, row.confirm_percent)) {
      brain.why = "confirm missed";
      end_route(brain);
      return 0;
    }
    ++brain.stats.confirmed;
  }
  // Rolled before each follow-up, and on the first one after the confirm roll, so that step takes
  // two draws.
  if (route.confirm && ai_chance(brain, row.drop_percent)) {
    ++brain.stats.dropped;
    brain.why = "route dropped";
    end_route(brain);
    return 0;
  }
  if (last_done) {
    if (route.ender != 0) return press_route_ender(route, brain, damage, own_action, scale);
    end_route(brain);
    return 0;
  }
  return press_step(brain, n, damage, own_action, scale);
}

void queue_ai_presses(AiBrain& brain, std::initializer_list<u32> words, int hold, int release, i32 scale) {
  brain.playing_ghost = false;
  for (const u32 word : words) {
    // Appended behind what is already queued: hold 2 and release 2 at scale 2 give four copies of
    // the word and then four zeros.
    brain.queue.insert(brain.queue.end(), static_cast<std::size_t>(hold * scale), word);
    brain.queue.insert(brain.queue.end(), static_cast<std::size_t>(release * scale), 0u);
  }
}

void queue_sidestep(AiBrain& brain, i32 scale) {
  const u32 word = ai_percent_draw(brain) < 50 ? 1 : 2;
  queue_ai_presses(brain, {word}, 2, 2, scale);
  brain.evade_touched = false;
  brain.evade_window = 30 * scale;
  ++brain.stats.sidesteps;
  brain.sidestep_watch = 8 * scale;
}

u32 pop_ai_input(AiBrain& brain) {
  // The queue must not be empty, as front() and pop_front() have no result for that.
  const u32 word = brain.queue.front();
  brain.queue.pop_front();
  return word;
}

}  // namespace talvok
