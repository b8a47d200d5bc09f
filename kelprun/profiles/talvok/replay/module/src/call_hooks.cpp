/*
 * Acts around a handful of guest routines to record pad state and battle ticks or to feed recorded
 * ones back, and to learn from script fetches which screen is up. The two public call hooks filter
 * by pc and hand on to out-of-line workers that share replay_state(). Pad records swapped in
 * before a routine are put back after it, so both hooks must run for such a call. Script fetches
 * end in script_target, whose frame stamps are later compared with the current frame to tell
 * whether a screen is still showing.
 */
#include <cinttypes>
#include <cstdio>

#include "game_values.h"
#include "guest_words.h"
#include "kelprun/runtime.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/gpu/gpu_state.h"
#include "tick_stream.h"

namespace talvok {
namespace {

namespace w = replay_words;
using kelprun::GuestMemory;

constexpr u32 kA0 = 4, kA3 = 7, kT0 = 8;
constexpr u32 kBattleScriptSpan = 0x3DDA0;

bool playing() { return replay_state().player_state == PlayerState::Playing; }
bool online_swap() { return playing() && online_versus_on(); }

void copy_pads_out(const GuestMemory& memory, PadRecords& into) {
  if (memory.in_range(w::kPadArea, kPadRecordsBytes)) memory.copy_out(w::kPadArea, into);
}
void copy_pads_in(GuestMemory& memory, const PadRecords& from) {
  if (memory.in_range(w::kPadArea, kPadRecordsBytes)) memory.copy_in(w::kPadArea, from);
}

// The live pad records take the place of the played ones for the routines that read them.
void swap_in_live_pads(GuestMemory& memory) {
  ReplayModuleState& s = replay_state();
  // The played records must be saved before the live ones overwrite them. There is one held copy,
  // so the copy back in after_hooked_call has to come before another swap.
  copy_pads_out(memory, s.held_pad_block);
  copy_pads_in(memory, s.live_pad_block);
}

bool words_are(const GuestMemory& memory, u32 address, std::initializer_list<u32> words) {
  if (!memory.in_range(address, 4 * words.size())) return false;
  u32 at = address;
  for (u32 word : words) {
    if (memory.load32(at) != word) return false;
    at += 4;
  }
  return true;
}

bool word_is(const GuestMemory& memory, u32 address, u32 word) {
  return memory.in_range(address, 4) && memory.load32(address) == word;
}

struct SiteRange {
  u32 first, last;  // offsets from the script's base, inclusive
};

// Stamps the frame into the first range holding the offset.
template <std::size_t N>
void stamp_ranges(u32 base, u32 target, const SiteRange (&ranges)[N], u64* stamps, u64 frame) {
  // A base of 0 means the script has not been found. With base 0x08A00000, target 0x08A39D00 gives
  // d = 0x39D00, which stamps index 1 of kMenuSites and index 2 of kLeaveSites.
  if (base == 0 || target < base || target >= base + kBattleScriptSpan) return;
  const u32 d = target - base;
  // The loop does not stop at a hit, but the ranges within either table are disjoint, so one
  // target changes at most one stamp.
  for (std::size_t i = 0; i < N; ++i) {
    if (d >= ranges[i].first && d <= ranges[i].last) stamps[i] = frame;
  }
}

constexpr SiteRange kMenuSites[] = {{0x2D300, 0x2D47F}, {0x39CF0, 0x39E7F}, {0x3380, 0x345F}};
// The index of a range is the screen number that leave_battle_step looks up and plan_press
// switches on, so reordering the ranges changes which buttons are pressed.
constexpr SiteRange kLeaveSites[] = {{0x1F544, 0x1F67F}, {0x2D300, 0x2D47F}, {0x39CF0, 0x39E7F}, {0x3380, 0x345F}};

void trace_script_jump(ReplayModuleState& s, u32 target, u64 frame) {
  if (!s.script_trace_on || frame < s.script_trace_first || frame > s.script_trace_last) return;
  // Steps of 0 to 64 bytes forward count as straight reading and print nothing: after 0x1000, a
  // fetch at 0x1040 is silent, while 0x1044 or 0x0FFC is logged.
  if (target < s.last_script_target || target > s.last_script_target + 64) {
    std::fprintf(s.script_trace.get(), "%" PRIu64 " J %08X -> %08X\n", frame, s.last_script_target, target);
  }
  s.last_script_target = target;
}

void script_target(GuestMemory& memory, u32 target) {
  if (target == 0) return;
  ReplayModuleState& s = replay_state();
  const u64 frame = gpu_frame_number();
  trace_script_jump(s, target, frame);
  // The first word alone could match unrelated script data, so words well before and after the
  // target must agree too.
  if (word_is(memory, target, 0x00790204) && memory.in_range(target, 16) && word_is(memory, target + 12, w::kReplayMarker) &&
      memory.in_range(target - 0x4AA8, 8) && word_is(memory, target - 0x4AA4, 0x0001D040)) {
    s.replay_menu_frame = frame;
  }
  if (word_is(memory, target, 0x00420304) && memory.in_range(target, 24) && word_is(memory, target + 16, 0x00003401) &&
      word_is(memory, target + 20, 0x00016524) &&
      (word_is(memory, target - 0x380, 0x000162B0) || word_is(memory, target - 0x380, 0x00016210))) {
    s.close_prompt_frame = frame;
  }
  stamp_ranges(s.battle_script_base, target, kMenuSites, s.menu_screen_frames.data(), frame);
  if (s.player_state == PlayerState::Leaving) {
    stamp_ranges(s.leave_script_base, target, kLeaveSites, s.leave_screen_frames.data(), frame);
  }
  if (s.clear_menu_word && target >= 0x08E84050 && target <= 0x08E8408F) {
    memory.store32(w::kMenuWordCleared, 0);
    s.clear_menu_word = false;
  }
  // Waits until the clear above is no longer pending, so the value is not stored ahead of it. The
  // value then falls back to 10; code that wants another, such as 5, sets it together with the
  // flag.
  if (s.set_menu_word && !s.clear_menu_word && target >= 0x08E81404 && target <= 0x08E8148F) {
    memory.store32(w::kMenuWordSet, s.menu_word_value);
    s.menu_word_value = 10;
    s.set_menu_word = false;
  }
  if (words_are(memory, target, {0x3F1A0104, 0x00000001, 0x3F1D0809, 0x0002AEB4})) {
    // A recording still open when the next battle starts is closed before replay_battle_begins
    // takes over.
    if (s.recording && s.player_state == PlayerState::Idle) finish_recorded_match(true);
    replay_battle_begins(memory, target);
  }
  if (s.battle_anchor != 0 && target == s.battle_anchor + 0x2A2B8) replay_rematch_point(memory);
}

void force_viewer_input(GuestMemory& memory, u32 fighter) {
  const ReplayModuleState& s = replay_state();
  const u32 slot = fighter_slot_of(fighter);
  if (slot > 3 || !memory.in_range(fighter + w::kButtons, 4)) return;
  // Without per-slot inputs, only the odd slots 1 and 3 take the shared input; even slots keep the
  // word they have.
  if (s.viewer_per_slot) {
    memory.store32(fighter + w::kButtons, s.viewer_slot_inputs[slot]);
  } else if (slot & 1) {
    memory.store32(fighter + w::kButtons, s.viewer_actor_input);
  }
}

// The hooks run around every guest call: their entries only compare the pc, and the work for
// the few routines they know stays out of line.
[[gnu::noinline]] void before_hooked_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  GuestMemory& memory = runtime.memory;
  switch (pc) {
    case w::kFighterInput: {
      ReplayModuleState& s = replay_state();
      const u32 fighter = ctx.gpr(kA0);
      // Pushed in all modes so that the pop after the call stays matched. The argument register
      // may have changed by then, and a stack copes with nested calls.
      s.fighter_stack.push_back(fighter);
      if (s.recording || playing()) {
        // Comes before the swap and before force_viewer_input, so it sees the pad records and
        // button word as they stood on entry.
        record_tick_input(memory, fighter);
        if (online_swap()) swap_in_live_pads(memory);
      }
      if (s.viewer_in_battle) force_viewer_input(memory, fighter);
      return;
    }
    case w::kReadPadButtons:
      if (online_swap()) swap_in_live_pads(memory);
      return;
    case w::kPadUpdate:
      if (online_swap()) {
        // The routine continues from the live records, not from the played ones its last run left
        // behind, with the halfword at offset 2 of each of the four records zeroed.
        copy_pads_in(memory, replay_state().live_pad_block);
        for (u32 record = 0; record < 4; ++record) memory.store16(w::kPadArea + 2 + record * w::kPadRecordBytes, 0);
      }
      return;
    case w::kSeqFetch2:
      script_target(memory, ctx.gpr(kT0));
      return;
    case w::kSeqFetch1:
      script_target(memory, ctx.gpr(kA3));
      return;
    default:
      return;
  }
}

[[gnu::noinline]] void after_hooked_call(kelprun::Runtime& runtime, u32 pc) {
  GuestMemory& memory = runtime.memory;
  ReplayModuleState& s = replay_state();
  switch (pc) {
    case w::kPadUpdate: {
      if (!playing() && !s.recording) return;
      const bool in_memory = memory.in_range(w::kPadArea, kControllerBlockBytes);
      if (playing()) {
        // The fresh live records are kept before the played block covers them. While ticks are
        // being simulated again, the earlier live copy stays.
        if (online_versus_on() && !resimulating()) copy_pads_out(memory, s.live_pad_block);
        const auto& blocks = s.played.controller_blocks;
        if (!blocks.empty() && in_memory) {
          // Each run takes the next recorded block and repeats the last one when they run out:
          // with 3 blocks, runs 0, 1, 2 and 3 use blocks 0, 1, 2 and 2.
          memory.copy_in(w::kPadArea, blocks[std::min<u64>(s.pad_code_runs, blocks.size() - 1)]);
        }
      } else if (in_memory) {
        ControllerBlock block{};
        memory.copy_out(w::kPadArea, block);
        s.recording_data.controller_blocks.push_back(block);
      }
      ++s.pad_code_runs;
      return;
    }
    case w::kReadPadButtons:
      if (online_swap()) copy_pads_in(memory, s.held_pad_block);
      return;
    case w::kFighterInput: {
      if (s.fighter_stack.empty()) return;
      if (online_swap()) copy_pads_in(memory, s.held_pad_block);
      const u32 fighter = s.fighter_stack.back();
      s.fighter_stack.pop_back();
      if (s.recording || playing()) record_tick_extra(memory, fighter);
      return;
    }
    default:
      return;
  }
}

}  // namespace

void replay_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  if (pc == w::kFighterInput || pc == w::kReadPadButtons || pc == w::kPadUpdate || pc == w::kSeqFetch2 ||
      pc == w::kSeqFetch1) {
    before_hooked_call(runtime, ctx, pc);
  }
}

void replay_after_call(kelprun::Runtime& runtime, kelprun::AllegrexContext&, u32 pc) {
  if (pc == w::kFighterInput || pc == w::kReadPadButtons || pc == w::kPadUpdate) after_hooked_call(runtime, pc);
}

bool replay_menu_showing() {
  const ReplayModuleState& s = replay_state();
  // A stamp made at frame 100 counts through frame 102. kNoFrame marks a screen that has not been
  // seen and is ruled out before the addition.
  return s.replay_menu_frame != kNoFrame && s.replay_menu_frame + 2 >= gpu_frame_number();
}

bool close_prompt_screen_showing() {
  const ReplayModuleState& s = replay_state();
  return s.close_prompt_frame != kNoFrame && s.close_prompt_frame + 2 >= gpu_frame_number();
}

bool game_menu_recent() {
  const ReplayModuleState& s = replay_state();
  if (s.battle_script_base == 0) return false;
  const u64 frame = gpu_frame_number();
  for (u64 stamp : s.menu_screen_frames) {
    if (stamp != 0 && stamp + 3 >= frame) return true;
  }
  return false;
}

}  // namespace talvok
