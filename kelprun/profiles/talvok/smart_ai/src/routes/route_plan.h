#pragma once
#include <initializer_list>
#include <string>

#include "brain/ai_brain.h"
#include "brain/ai_tiers.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// What start_ai_route is asked for.
struct RouteRequest {
  int steps = 0;
  bool confirm = false;
  bool low_opener = false;
  const char* name = "";
  bool spirit_art_allowed = false;
};

// Builds the brain's new route (a spirit art or a string of one to three steps) and starts it.
void start_ai_route(AiBrain& brain, const AiTierRow& row, float spirit, const RouteRequest& request);

// One tick of the running route: the word to press, 0 while it waits or when it ends.
kelprun::u32 step_ai_route(AiBrain& brain, const AiTierRow& row, const kelprun::GuestMemory& memory,
                           kelprun::u32 opponent, kelprun::i32 own_phase, kelprun::i32 own_action, kelprun::i32 scale);

// Presses the route's ender.
kelprun::u32 press_route_ender(AiRoute& route, AiBrain& brain, kelprun::u32 opponent_damage, kelprun::i32 own_action,
                               kelprun::i32 scale);

// Each word held hold x S ticks, then 0 for release x S ticks.
void queue_ai_presses(AiBrain& brain, std::initializer_list<kelprun::u32> words, int hold, int release,
                      kelprun::i32 scale);
void queue_sidestep(AiBrain& brain, kelprun::i32 scale);
kelprun::u32 pop_ai_input(AiBrain& brain);

// A press counts as a spirit art when it has 0x10 and either of 0xA0.
constexpr bool is_spirit_art(kelprun::u32 word) { return (word & 0x10) != 0 && (word & 0xA0) != 0; }

}  // namespace talvok
