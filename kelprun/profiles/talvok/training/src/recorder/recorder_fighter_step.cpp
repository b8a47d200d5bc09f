/*
 * Runs once for each fighter's input step and is where recording, playback and comparison meet.
 * The step finds the fighter's slot, advances the battle's tick when a slot comes round again,
 * computes the check word, overwrites the input block if a playback covers this fighter, and then
 * records the block now in memory. Commands only arm things; they take effect here at a tick
 * boundary. The order inside recorder_compare_frame is what keeps recordings and replays
 * comparable.
 */
#include <cinttypes>
#include <cstdio>

#include "kelprun/guest_memory.h"
#include "recorder/recorder_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/determinism/determinism.h"
#include "talvok/game_state/check_word.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/training/playback_timing.h"
#include "talvok/training/recorder.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u32 kPlayState = 544;
constexpr u32 kInputBlock = 7024;
// The word 8 bytes into the input block, kept as an offset from the fighter for the log.
constexpr u32 kHeld = 7032;
constexpr u32 kTagGauge = 676;
constexpr u32 kAction = 1512;
constexpr u32 kFacing = 1328;
constexpr u32 kPosition = 1280;
// Half of the four million records that the reader's file limit allows for.
constexpr std::size_t kMostBattleRecords = 2000000;

using InputBlock = std::array<kelprun::u8, kFighterInputBytes>;

InputBlock read_block(const kelprun::GuestMemory& memory, u32 fighter) {
  InputBlock block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<kelprun::u8>(memory.load8(fighter + kInputBlock + i));
  return block;
}

void write_block(kelprun::GuestMemory& memory, u32 fighter, const InputBlock& block) {
  for (std::size_t i = 0; i < block.size(); ++i) memory.store8(fighter + kInputBlock + i, block[i]);
}

// The fighter's slot (0 to 3): in use with this object; -1 for none.
int slot_of(const kelprun::GuestMemory& memory, u32 fighter) {
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlot entry = object_slot(memory, slot);
    if (entry.in_use && entry.object == fighter) return static_cast<int>(slot);
  }
  return -1;
}

// There is no tick signal from the game: a tick ends when a slot already seen steps again. With
// slots 0, 1, 0 the third step begins a new tick. The first step after a battle ended starts the
// next battle at tick 0.
void begin_battle_or_tick(RecorderState& r, u32 slot) {
  if (!r.battle_active) {
    r.battle_active = true;
    r.tick = 0;
    r.seen_mask = 0;
    r.battle_recording = BattleRecording{};
    if (r.replay_armed) {
      r.replay_armed = false;
      r.play_mode = kReplay;
      // A replay counts from the battle's tick 0, as its recording did.
      r.play_start = 0;
      r.blocks_played = r.states_checked = r.states_differ = 0;
      r.first_differ_tick = -1;
      std::printf("[record] replay of %s begins with this battle\n", r.playback_name.c_str());
    }
    return;
  }
  if ((r.seen_mask & (1u << slot)) == 0) return;
  r.tick += 1;
  // Cleared here so that the caller takes this fighter for the first of the new tick.
  r.seen_mask = 0;
  if (r.recording_armed) {
    r.recording_on = true;
    r.recording_armed = false;
    // The first record thus gets tick 0, and the rate is the one in force when recording really
    // starts.
    r.recording_start = r.tick;
    r.side_recording.rate = game_rate();
  }
  if (r.play_pending) {
    r.play_pending = false;
    r.play_start = r.tick;
  }
}

// The first fighter of a tick: the controller sample recorded, or forced from a replay.
void controller_of_tick(RecorderState& r) {
  // Keeps a sample's index equal to its tick, which playback relies on when it looks samples up by
  // number.
  if (r.save_battles && r.battle_recording.samples.size() == r.tick) {
    u32 buttons = 0;
    kelprun::u8 x = 128, y = 128;
    last_pad_sample(buttons, x, y);
    r.battle_recording.samples.push_back({buttons, x, y});
  }
  if (r.play_mode != kReplay) return;
  // The sample belonging to this tick has already been read by now, so the one forced is for the
  // next: during tick 5 of an equal-rate replay, sample 6 is set.
  const u64 k = playback_sample_index(r.playback, game_rate(), r.tick - r.play_start + 1);
  if (k < r.playback.samples.size()) {
    const ControllerSample& sample = r.playback.samples[k];
    force_pad_input(true, sample.buttons, sample.x, sample.y);
  } else {
    force_pad_input(false, 0, 128, 128);
  }
}

bool played(const RecorderState& r, u32 slot, bool in_play) {
  if (r.play_mode == kNoPlayback || r.play_pending) return false;
  if (r.play_mode == kReplay) return true;
  // A replay covers whichever slots step; otherwise odd slots are the dummy's side and even slots
  // the player's, and a fighter out of play is left alone.
  return in_play && (r.play_mode == kOnDummy ? slot % 2 == 1 : slot % 2 == 0);
}

void play_onto(RecorderState& r, kelprun::GuestMemory& memory, u32 fighter, u32 slot, u32 check) {
  const u32 rate = game_rate();
  u64 t = r.tick - r.play_start;
  const u64 length = playback_length(r.playback, rate);
  if (t >= length) {
    // An empty recording ends even when looping, as it would otherwise restart on each tick
    // without playing anything.
    if (!r.play_loop || length == 0) {
      end_playback(r, "finished");
      return;
    }
    // Restarts within this same step, so a loop has no tick without a lookup between its end and
    // its start.
    r.play_start = r.tick;
    t = 0;
  }
  // A replay looks up the fighter's own slot; a side recording is looked up under slot 0 whichever
  // side receives it.
  const std::optional<PlaybackBlock> block = playback_block(r.playback, rate, t, r.play_mode == kReplay ? slot : 0);
  // Without a record for this tick the fighter keeps the input the game gave it.
  if (!block) return;
  write_block(memory, fighter, block->input);
  ++r.blocks_played;
  // The check words compare only when the same side plays at the same rate; on the dummy or with
  // stretched or merged ticks they would not correspond.
  if (r.play_mode == kOnDummy || r.playback.rate != rate) return;
  ++r.states_checked;
  if (check == block->check_word) return;
  // Counts each difference but reports the first alone, since later ones usually follow from it.
  if (r.states_differ++ == 0) {
    r.first_differ_tick = static_cast<kelprun::i64>(t);
    std::printf("[record] the game is not where the recording was: first at tick %" PRIu64 ", fighter %u\n", t, slot);
  }
}

void log_fighter(const RecorderState& r, const kelprun::GuestMemory& memory, u32 fighter, u32 slot, bool in_play,
                 u32 check) {
  const auto w = [&](u32 offset) { return memory.load32(fighter + offset); };
  // Floats are printed as their raw words, so two logs can be compared exactly. The columns must
  // keep the order of the header line written in recorder_setup.
  std::fprintf(r.log_file.get(), "%llu,%llu,%u,%d,%08X,%08X,%08X,%08X,%08X,%X,%08X,%08X\n",
               static_cast<unsigned long long>(gpu_frame_number()), static_cast<unsigned long long>(r.tick), slot,
               in_play ? 1 : 0, check, w(kPosition), w(kPosition + 4), w(kPosition + 8), w(kFacing), w(kAction),
               w(kHeld), w(kTagGauge));
}

}  // namespace

kelprun::u32 game_rate() { return sixty_hz_active() ? 60 : 30; }

void recorder_compare_frame(u32 fighter) {
  RecorderState& r = recorder_state();
  if (r.memory == nullptr || !fighter_object_in_ram(fighter)) return;
  kelprun::GuestMemory& memory = *r.memory;
  if (!memory.in_range(TALVOK_GUEST_OBJECT_SLOT_TABLE, 32)) return;
  const int found = slot_of(memory, fighter);
  if (found < 0) return;
  const u32 slot = static_cast<u32>(found);
  begin_battle_or_tick(r, slot);
  // An empty mask marks the first fighter of a tick, so the controller is handled once per tick;
  // the slot is marked only afterwards.
  if (r.seen_mask == 0) controller_of_tick(r);
  r.seen_mask |= 1u << slot;
  const bool in_play = memory.load32(fighter + kPlayState) != 0;
  // Taken before playback writes the input block, both when recording and when comparing, so the
  // two words describe the same moment.
  const u32 check = fighter_check_word(memory, fighter);
  if (played(r, slot, in_play)) play_onto(r, memory, fighter, slot, check);
  // Read after playback, so that a recording holds the input the fighter was really left with.
  const InputBlock block = read_block(memory, fighter);
  if (r.recording_on && slot % 2 == 0 && in_play) {
    r.side_recording.records.push_back({static_cast<u32>(r.tick - r.recording_start), slot, check, block});
  }
  // At the limit further records are dropped, while the battle and its tick count go on.
  if (r.save_battles && r.battle_recording.records.size() < kMostBattleRecords) {
    r.battle_recording.records.push_back({static_cast<u32>(r.tick), slot, check, block});
  }
  if (r.log_file) log_fighter(r, memory, fighter, slot, in_play, check);
}

}  // namespace talvok
