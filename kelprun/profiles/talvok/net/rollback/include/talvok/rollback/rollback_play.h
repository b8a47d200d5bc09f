#pragma once
#include <array>
#include <optional>
#include <span>

#include "kelprun/types.h"
#include "talvok/replay_format/replay_data.h"
#include "talvok/rollback/netplay_state.h"

// Input delay, guesses for the slots played elsewhere, and the step that puts the machine back
// when a guess proves wrong.
namespace talvok {

// What the rollback step and the rollback test see of the running machine. The program's is
// the booted machine at its display call; tests give a stand-in game.
class RollbackMachine {
 public:
  virtual ~RollbackMachine() = default;
  virtual kelprun::i64 current_tick() = 0;  // the stream's tick; negative when none plays
  virtual kelprun::i64 tick_started() = 0;
  // The played stream's input of the slot at the tick (the truth in the network simulation).
  virtual std::optional<SlotInput> stream_input(kelprun::u32 slot, kelprun::i64 tick) = 0;
  virtual kelprun::u64 frame_number() = 0;
  virtual SnapshotTiming save(int slot) = 0;
  // Puts the slot back: the machine as it was at the start of that frame's display call.
  virtual SnapshotTiming restore(int slot) = 0;
  // After a restore: the guest goes on right after the restored frame's display call.
  virtual void resume_after_display_call() = 0;
  virtual void verify_pending_checks(kelprun::i64 confirmed) = 0;
  virtual FrameHashRecord frame_hash() = 0;
  // Guest RAM as it is now (the rollback test's byte comparison).
  virtual std::span<const kelprun::u8> ram() = 0;
  virtual bool window_open() = 0;
  // Stores the game's two damage-option words (the battle-start exchange changed them).
  virtual void put_back_options(const std::array<kelprun::u32, 2>& words) = 0;
};

// The input hooks' provider: `extra` null is the button call (before the game's per-fighter
// input routine), else the extra bytes' call (after it). True when this supplied or stored the
// value to play.
bool netplay_slot_input(NetplayState& state, kelprun::u32 slot, kelprun::i64 tick, kelprun::u32& buttons,
                        std::array<kelprun::u8, kSlotExtraBytes>* extra);

// The first peer, in order, whose ring holds the tick with the slot present.
std::optional<SlotInput> peer_slot_input(const NetplayState& state, kelprun::u32 slot, kelprun::i64 tick);
// The newest tick through which the peer's ring holds every tick from last_confirmed_tick + 1.
kelprun::i64 peer_ring_through(const NetplayState& state, const PeerLink& peer);
// The newest tick through which every peer's ring is complete from last_confirmed_tick + 1.
kelprun::i64 all_peers_through(const NetplayState& state);

// Once a frame, first thing in the display call that sets the frame buffer.
void rollback_frame(NetplayState& state, RollbackMachine& machine);
void rollback_step(NetplayState& state, RollbackMachine& machine);
// The netplay part of a match ends: its summary, once per match.
void end_of_match(NetplayState& state);
void print_rollback_summary(const NetplayState& state, std::ostream& out);

bool rollback_resimulating(const NetplayState& state);
bool frame_is_resimulated(const NetplayState& state, kelprun::u64 frame);
bool tick_inputs_confirmed(const NetplayState& state, kelprun::i64 tick);

}  // namespace talvok
