/*
 * Steps in around two guest routines to drive CPU fighters. Before the pad routine runs, the
 * fighter in a0 is matched to its slot, its brain is found or made, and the chosen button word is
 * stored in the fighter object; fighters on the player side can be recorded as ghosts at the same
 * point. After the level routine returns, its result in v0 may be replaced by a replayed level or
 * the tier's own. Both hooks work on the one SmartAiState and do nothing until it is configured.
 */
#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "brain/ai_tiers.h"
#include "brain/smart_ai_state.h"
#include "ghosts/ghost_player.h"
#include "kelprun/allegrex_context.h"
#include "kelprun/runtime.h"
#include "report/ai_report.h"
#include "routes/choose_route.h"
#include "routes/fighter_fields.h"
#include "routes/opponents.h"
#include "shared/player_entry.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/replay/replay.h"
#include "talvok/smart_ai/smart_ai.h"
#include "talvok_guest_addresses.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using namespace fighter_field;

namespace {

constexpr u32 kTrainingMode = 8;
// Differs from -1 because a replayed -1 is a real answer: it leaves the game's level as it is.
constexpr i32 kNoReplayLevel = -2;

// A hook that nobody has set counts as a no.
template <typename Call>
bool ask(const Call& call) {
  return call && call();
}

// Another part drives the fighters' input now.
bool smart_ai_stays_out() {
  const HostFeatureHooks& hooks = host_feature_hooks();
  if (ask(hooks.online_versus_active) || ask(hooks.replay_stream_active) || ask(input_hooks().viewer_battle_active)) {
    return true;
  }
  // Recorder states 2 and 3 also keep the AI out; without a recorder hook there is nothing more to
  // ask.
  if (!hooks.recorder_status) return false;
  const int recorder = hooks.recorder_status().state;
  return recorder == 2 || recorder == 3;
}

// An address outside guest memory gives 0, the same as a slot without a CPU, so the AI does not
// drive it.
i32 player_cpu_flag(const kelprun::GuestMemory& memory, u32 slot) {
  const u32 address = TALVOK_GUEST_PLAYER_ENTRIES + slot * sizeof(PlayerEntry) + offsetof(PlayerEntry, control);
  return memory.in_range(address, 4) ? static_cast<i32>(memory.load32(address)) : 0;
}

// The slot of the fighter among the first four; -1 when none holds it.
i32 fighter_slot(const kelprun::GuestMemory& memory, u32 fighter) {
  // Table entries are 8 bytes with the object's address in the second word, so slot 2 is read at
  // offset 20.
  for (u32 slot = 0; slot < 4; ++slot) {
    if (ai_slot_in_use(memory, slot) && memory.load32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4) == fighter) {
      return static_cast<i32>(slot);
    }
  }
  return -1;
}

// The fighter's address alone is the key; the slot matters just for a new brain. Adding a brain
// can move the vector, so the reference must not be kept past the current call.
AiBrain& brain_of(SmartAiState& s, u32 slot, u32 fighter) {
  for (AiBrain& brain : s.brains) {
    if (brain.fighter == fighter) return brain;
  }
  return s.brains.emplace_back(init_ai_brain(slot, fighter));
}

bool dummy_may_play_ghost(const SmartAiState& s, const kelprun::GuestMemory& memory, const AiBrain& brain,
                          u32 fighter) {
  // An empty queue is required so that a new ghost is not laid over words still waiting to be
  // played.
  return game_mode_word_is(memory, kTrainingMode) && s.dummy_mode == 2 && brain.queue.empty() &&
         fighter_int(memory, fighter, kPhase) == 0 && (fighter_word(memory, fighter, kActionFlags) & kBusyFlags) == 0;
}

// A decision's buttons given on two ticks in a row are let go on the second; the queue's and a
// ghost's are held as they come.
u32 released_repeats(const AiBrain& brain, u32 word) {
  // With the result kept as last_word, a decision repeated over three ticks comes out as press,
  // release, press. Bits outside kAllButtons stay in the word. The whole button set is compared,
  // so adding a second button to a held one passes unchanged.
  if (brain.playing_ghost || (word & kAllButtons) == 0 || !brain.queue.empty()) return word;
  if ((word & kAllButtons) != (brain.last_word & kAllButtons)) return word;
  return word & ~kAllButtons;
}

}  // namespace

// Both hooks run around every guest call: the address is tested before anything else.
void smart_ai_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  if (pc != TALVOK_GUEST_PAD_ROUTINE) return;
  SmartAiState& s = smart_ai_state();
  if (!s.configured) return;
  kelprun::GuestMemory& memory = runtime.memory;
  const u32 fighter = ctx.a0();
  if (!ai_fighter_readable(memory, fighter) || !ai_slot_table_readable(memory)) return;
  const i32 found = fighter_slot(memory, fighter);
  if (found < 0) return;
  const u32 slot = static_cast<u32>(found);
  const bool in_play = fighter_in_play(memory, fighter);
  const i32 cpu = player_cpu_flag(memory, slot);
  trace_fighter(s, memory, slot, fighter, cpu, in_play);
  // Tested before the stay-out check, so recording goes on even while another part drives the
  // input. Even slots are the player side.
  if (s.recording && (slot & 1) == 0 && in_play && cpu == 0) {
    record_ghost_tick(s, memory, slot, fighter);
    return;
  }
  if (cpu == 0 || !in_play || smart_ai_stays_out()) return;
  const i32 tier = tier_in_use(s, memory);
  if (tier < 1) return;
  const u32 opponent = nearest_opponent(memory, slot, fighter);
  if (opponent == 0) return;
  AiBrain& brain = brain_of(s, slot, fighter);
  // Comes before the route choice, so a ghost started now can already count in this tick's
  // decision.
  if (dummy_may_play_ghost(s, memory, brain, fighter))
    play_ghost(s, brain, fighter_distance(memory, fighter, opponent));
  const u32 word = released_repeats(brain, choose_ai_route(s, memory, brain, fighter, opponent, tier));
  // The word after the release is stored, not the one decided; otherwise a repeated press would
  // stay released.
  brain.last_word = word;
  memory.store32(fighter + kRawButtons, word);
  if (s.ai_log) write_ai_log_line(s.ai_log.get(), memory, gpu_frame_number(), brain, word, opponent);
}

void smart_ai_after_call(kelprun::Runtime&, kelprun::AllegrexContext& ctx, u32 pc) {
  if (pc != TALVOK_GUEST_GD_AI_LEVEL) return;
  SmartAiState& s = smart_ai_state();
  if (!s.configured) return;
  ++s.level_calls;
  i32 level = -1;
  i32 level_tier = -1;
  // A replayed level wins over the tier, and in online versus neither is used. Tiers 3 to 6 share
  // level 255, so the tier is noted beside it. Tier 0 has level -1: v0 stays untouched and the
  // noted tier is -1.
  if (const i32 replayed = replay_cpu_level(); replayed != kNoReplayLevel) {
    level = replayed;
  } else if (!ask(host_feature_hooks().online_versus_active)) {
    const AiTier& tier = ai_tier_entry(shown_tier(s));
    level = tier.cpu_level;
    if (level >= 0) level_tier = std::clamp(shown_tier(s), 0, 6);
  }
  s.given_tier = level_tier;
  if (s.trace && s.level_calls <= 64) {
    // Printed before v0 is overwritten, so the line can show the game's own level.
    std::printf("[smart-ai] CPU level: mode %d, the game's %d", static_cast<i32>(ctx.a0()), static_cast<i32>(ctx.v0()));
    if (level >= 0) std::printf(", given %d", level);
    std::printf(" (frame %llu)\n", static_cast<unsigned long long>(gpu_frame_number()));
  }
  s.given_level = level;
  if (level >= 0) ctx.v0() = static_cast<u32>(level);
}

}  // namespace talvok
