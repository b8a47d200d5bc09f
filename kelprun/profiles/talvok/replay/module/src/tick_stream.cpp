/*
 * Turns the game's calls for one fighter at a time into whole ticks, and records each fighter's
 * input or replaces it with the played one. record_tick_input handles the buttons and moves the
 * tick on, then record_tick_extra handles the remaining input bytes of the same fighter in the
 * same tick. When a slot comes round again, verify_replay_tick closes the old tick with its check
 * words and the match decision, and replay_tick_begin opens the next. The place in the stream is
 * shared through replay_state().
 */
#include "tick_stream.h"

#include <cinttypes>
#include <cstring>
#include <iostream>

#include "game_values.h"
#include "guest_words.h"
#include "kelprun/guest_memory.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/game_state/check_word.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/replay/replay_links.h"
#include "talvok/replay_format/hex_text.h"

namespace talvok {
namespace {

namespace w = replay_words;
using Extra = std::array<kelprun::u8, kSlotExtraBytes>;

bool playing() { return replay_state().player_state == PlayerState::Playing; }

// Matches the fighter's address against the slots in use. With no match the result is all bits
// set, which callers must catch with slot > 3 before they shift or index by it.
u32 slot_of(const kelprun::GuestMemory& memory, u32 fighter) {
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlotWords s = replay_object_slot(memory, slot);
    if (s.in_use && s.fighter == fighter) return slot;
  }
  return 0xFFFFFFFF;
}

u32 word_at(const kelprun::GuestMemory& memory, u32 address) { return guest_word(memory, address); }

// An address outside guest memory gives zeros, so the caller always has a full block to record or
// print.
Extra read_extra(const kelprun::GuestMemory& memory, u32 fighter) {
  Extra extra{};
  if (memory.in_range(fighter + w::kExtra, kSlotExtraBytes)) memory.copy_out(fighter + w::kExtra, extra);
  return extra;
}

void write_extra(kelprun::GuestMemory& memory, u32 fighter, const Extra& extra) {
  if (memory.in_range(fighter + w::kExtra, kSlotExtraBytes)) memory.copy_in(fighter + w::kExtra, extra);
}

// The length is tested first because presence is indexed by tick; past the end of the stream no
// slot is present.
bool played_present(const ReplayModuleState& s, u64 tick, u32 slot) {
  return tick < s.played.inputs.size() && s.played.inputs.presence[tick][slot] != 0;
}

// The online recording's slot at `tick`, the stream grown to hold it.
SlotInput& online_slot(ReplayModuleState& s, u64 tick, u32 slot) {
  TickStream& stream = s.online_recording.inputs;
  // The stream only grows here, so a tick run again after a rollback is overwritten in place. The
  // in-play bits grow by the same amount to keep both on one index.
  if (stream.size() < tick + 1) {
    stream.resize(tick + 1);
    s.online_in_play_bits.resize(tick + 1, 0);
  }
  stream.presence[tick][slot] = 1;
  return stream.inputs[tick][slot];
}

// Writes into the newest tick, the one replay_tick_begin appended, and not at s.tick. With no tick
// open yet there is nothing to fill.
void record_buttons(ReplayModuleState& s, const kelprun::GuestMemory& memory, u32 fighter, u32 slot) {
  if (s.recording_data.inputs.empty()) return;
  const std::size_t last = s.recording_data.inputs.size() - 1;
  s.recording_data.inputs.inputs[last][slot].buttons = word_at(memory, fighter + w::kButtons);
  s.recording_data.inputs.presence[last][slot] = 1;
  // The && counts a tick only when the fighter is in play, and the ticks need not follow each
  // other. Nine such ticks leave the slot unmarked, the tenth marks it.
  if (word_at(memory, fighter + w::kInPlay) != 0 && ++s.in_play_ticks[slot] >= 10) {
    s.recording_data.present[slot] = true;
  }
}

void inject_buttons(ReplayModuleState& s, kelprun::GuestMemory& memory, u32 fighter, u32 slot) {
  if (!s.online && !played_present(s, s.tick, slot)) return;  // the game's own input stays
  // Online versus starts from the word in the fighter's memory. Other playbacks start from the
  // played tick, or from 0 when an online stream has nothing for this slot.
  u32 buttons = online_versus_on() ? word_at(memory, fighter + w::kButtons)
                                   : (played_present(s, s.tick, slot) ? s.played.inputs.inputs[s.tick][slot].buttons : 0);
  const auto& links = replay_links();
  // Called before the store and the online recording, so both use the buttons as they stand after
  // the link has run.
  if (links.netplay_slot_buttons) links.netplay_slot_buttons(slot, s.tick, buttons);
  if (memory.in_range(fighter + w::kButtons, 4)) memory.store32(fighter + w::kButtons, buttons);
  if (s.online && s.online_recording_active) {
    online_slot(s, s.tick, slot).buttons = buttons;
    const u8 bit = static_cast<u8>(1u << slot);
    auto& bits = s.online_in_play_bits[s.tick];
    // A rerun can find a fighter out of play in a tick where it was in play before, so the bit is
    // cleared as well as set. Slot 2, for example, has the value 4.
    bits = word_at(memory, fighter + w::kInPlay) != 0 ? (bits | bit) : (bits & ~bit);
  }
}

// Called last in record_tick_extra, so during playback the line shows the input as it stands in
// memory after injection.
void trace_input(ReplayModuleState& s, const kelprun::GuestMemory& memory, u32 fighter, u32 slot) {
  if (!s.input_trace) return;
  const Extra extra = read_extra(memory, fighter);
  const std::string stick = bytes_to_hex(std::string_view(reinterpret_cast<const char*>(extra.data()), extra.size()));
  const u32 check = fighter_check_word(memory, fighter);
  std::fprintf(s.input_trace.get(),
               "t %" PRIu64 " s %u raw %08x held %08x pr %08x stick %s chk %08x act %x st %08x fl %08x x %08x rng %08x c %08x\n",
               s.tick, slot, word_at(memory, fighter + w::kButtons), word_at(memory, fighter + 7032),
               word_at(memory, fighter + 7036), stick.c_str(), check, word_at(memory, fighter + 1512),
               word_at(memory, fighter + 3340), word_at(memory, fighter + 532), word_at(memory, fighter + w::kPositionX),
               word_at(memory, w::kRandomSeed), word_at(memory, 0x08BB5F74));
}

// Follows the game's decided bit in two ways. An online playback keeps the tick and winner to
// itself and can take them back; a local recording stores them and finishes after a countdown. A
// local playback does neither.
void track_decision(ReplayModuleState& s, const kelprun::GuestMemory& memory, u64 t) {
  const bool bit = (word_at(memory, w::kRuleFlags) & w::kDecidedBit) != 0;
  const u64 frame = gpu_frame_number();
  if (playing() && s.online) {
    if (bit && !s.decided) {
      s.decided = true;
      s.online_decided_tick = t;
      s.online_winner = current_winner(memory);
      if (!resimulating()) {
        std::cout << "[replay] online match decided at tick " << t << " (frame " << frame << ")\n";
      }
    } else if (!bit && s.decided && t <= s.online_decided_tick) {
      s.decided = false;  // a rollback went back before the decision
    }
    return;
  }
  if (s.player_state != PlayerState::Idle || !s.recording) return;
  if (s.decided) {
    // The test for > 0 keeps the unsigned count from wrapping, and the match is finished on the
    // one step from 1 to 0.
    if (s.finish_countdown > 0 && --s.finish_countdown == 0) finish_recorded_match(false);
    return;
  }
  if (!bit) {
    s.last_winner = current_winner(memory);
    return;
  }
  s.decided = true;
  s.recording_data.decided = static_cast<u32>(t);
  s.recording_data.winner = current_winner(memory);
  // With a rate of 30 this gives 120 more ticks, so the recording runs on past the decision.
  s.finish_countdown = 4 * s.recording_data.rate;
  s.save_offered = true;
  s.save_requested = false;
  std::cout << "[replay] match decided at tick " << t << ", winner " << s.recording_data.winner << " (frame " << frame
            << ")\n";
}

}  // namespace

// Words 0 to 3 belong to the slots and word 4 to the seed. A free slot keeps its 0, so the others
// do not move up.
CheckWords take_check_words(const kelprun::GuestMemory& memory) {
  CheckWords words{};
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlotWords s = replay_object_slot(memory, slot);
    if (s.in_use) words[slot] = fighter_check_word(memory, s.fighter);
  }
  words[4] = word_at(memory, w::kRandomSeed);
  return words;
}

// An unset link counts as no, and the test has to come before the call.
bool online_versus_on() {
  const auto& links = replay_links();
  return links.online_versus_active && links.online_versus_active();
}

bool resimulating() {
  const auto& links = replay_links();
  return links.rollback_resimulating && links.rollback_resimulating();
}

// A slot's second call marks the start of a new tick. For calls from slots 0, 1, 0, the first
// opens a tick, the second joins it, and the third verifies it, counts up and opens the next.
void record_tick_input(kelprun::GuestMemory& memory, u32 fighter) {
  ReplayModuleState& s = replay_state();
  const u32 slot = slot_of(memory, fighter);
  if (slot > 3) return;
  bool ended = false;
  if ((s.slots_seen & (1u << slot)) != 0) {
    // Has to run before the count goes up, so the words and the decision are filed under the tick
    // that just ended.
    verify_replay_tick(memory);
    ++s.tick;
    s.slots_seen = 0;
    ended = true;
    if (!s.recording && !playing()) return;
  }
  if (ended || s.slots_seen == 0) {
    replay_tick_begin(memory);
    // Opening a tick can report the playback finished, so the mode is asked again before an input
    // is injected past the end.
    if (!s.recording && !playing()) return;
  }
  s.slots_seen |= 1u << slot;
  s.ticks_begun = true;
  s.last_input_frame = gpu_frame_number();
  if (!playing()) {
    record_buttons(s, memory, fighter, slot);
  } else {
    inject_buttons(s, memory, fighter, slot);
  }
}

// Does not move the tick on, so it depends on record_tick_input having run first for the same
// fighter.
void record_tick_extra(kelprun::GuestMemory& memory, u32 fighter) {
  ReplayModuleState& s = replay_state();
  const u32 slot = slot_of(memory, fighter);
  if (slot > 3) return;
  if (!playing()) {
    if (!s.recording_data.inputs.empty()) {
      s.recording_data.inputs.inputs.back()[slot].extra = read_extra(memory, fighter);
    }
  } else if (s.online || played_present(s, s.tick, slot)) {
    // Where the stream has nothing for the slot, the bytes already in memory are kept, while the
    // buttons fall back to 0.
    Extra extra = (online_versus_on() || !played_present(s, s.tick, slot)) ? read_extra(memory, fighter)
                                                                           : s.played.inputs.inputs[s.tick][slot].extra;
    const auto& links = replay_links();
    if (links.netplay_slot_extra) links.netplay_slot_extra(slot, s.tick, extra);
    write_extra(memory, fighter, extra);
    if (s.online && s.online_recording_active) online_slot(s, s.tick, slot).extra = extra;
  }
  trace_input(s, memory, fighter, slot);
}

void replay_tick_begin(kelprun::GuestMemory& memory) {
  ReplayModuleState& s = replay_state();
  if (!playing()) {
    if (s.tick == 0) {
      s.recording_data.first_random = word_at(memory, w::kRandomSeed);
      s.recording_data.has_first_random = true;
    }
    // A blank tick goes in first, and each fighter's calls then fill its slot at the back of the
    // stream.
    s.recording_data.inputs.push_back(ReplayTick{});
    return;
  }
  if (s.live_game && !pull_live_ticks()) return;
  if (s.tick == 0 && s.played.has_first_random && memory.in_range(w::kRandomSeed, 4)) {
    // The seed is set at tick 0 only. Later draws have to follow from it, which the fifth check
    // word tests.
    memory.store32(w::kRandomSeed, s.played.first_random);
  }
  // A length of 0 sets no end here. With 160 ticks, 0 to 159 are played and the beginning of tick
  // 160 finishes the playback.
  if (s.played.ticks != 0 && s.tick >= s.played.ticks) playback_report(PlayerState::Finished, "finished");
}

void verify_replay_tick(kelprun::GuestMemory& memory) {
  ReplayModuleState& s = replay_state();
  const u64 t = s.tick;
  if (t % kCheckWordInterval == 0) {
    const CheckWords words = take_check_words(memory);
    if (!playing()) {
      if (s.recording) s.recording_data.check_words[t] = words;
    } else {
      if (s.online && s.online_recording_active) s.online_recording.check_words[t] = words;
      const auto& links = replay_links();
      // Inputs not yet confirmed may still change in a rollback, and a comparison now could count
      // a difference that does not last. An unset link counts as confirmed.
      if (links.tick_inputs_confirmed && !links.tick_inputs_confirmed(t)) {
        s.pending_checks[t] = words;
      } else {
        compare_check_words(memory, t, words, true);
      }
    }
  }
  // Outside the interval test, because the decided bit and the countdown need every tick.
  track_decision(s, memory, t);
}

// Clears the whole block first, then gives each record the same non-zero bytes at offsets from its
// own start.
void reset_live_pad_block() {
  PadRecords& block = replay_state().live_pad_block;
  block.fill(0);
  for (std::size_t record = 0; record < 4; ++record) {
    kelprun::u8* r = block.data() + record * w::kPadRecordBytes;
    std::memset(r + 56, 0xFF, 4);
    r[67] = 0x14;
    r[68] = 0x03;
    r[69] = 3;
    r[70] = 0x03;
    r[71] = 0x03;
    r[100] = 0xFF;
    r[101] = 0xFF;
  }
}

}  // namespace talvok
