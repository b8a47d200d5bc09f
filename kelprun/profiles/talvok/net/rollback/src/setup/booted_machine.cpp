/*
 * Connects the rollback code to the running machine by forwarding its requests to the replay, GPU,
 * snapshot and hash functions. A restore must be followed by resume_after_display_call, since the
 * snapshot holds the guest at its display call. The object keeps references, so the state, runtime
 * and registers must outlive it.
 */
#include "setup/booted_machine.h"

#include <utility>

#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/replay/replay.h"
#include "talvok/rollback/rollback_test.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {

kelprun::i64 BootedMachine::current_tick() { return static_cast<kelprun::i64>(replay_current_tick()); }

kelprun::i64 BootedMachine::tick_started() { return replay_tick_started(); }

std::optional<SlotInput> BootedMachine::stream_input(kelprun::u32 slot, kelprun::i64 tick) {
  SlotInput input;
  if (!replay_slot_input(slot, tick, input.buttons, input.extra)) return std::nullopt;
  return input;
}

kelprun::u64 BootedMachine::frame_number() { return gpu_frame_number(); }

SnapshotTiming BootedMachine::save(int slot) { return snapshot_save(state_, runtime_, registers_, slot); }

SnapshotTiming BootedMachine::restore(int slot) { return snapshot_restore(state_, runtime_, registers_, slot); }

// Jumping to the return address ends the display call for the guest, so it goes on with the next
// frame instead of making the call again.
void BootedMachine::resume_after_display_call() { registers_.pc() = registers_.gpr(kelprun::AllegrexContext::kRa); }

void BootedMachine::verify_pending_checks(kelprun::i64 confirmed) {
  // A negative tick means nothing is confirmed yet; cast to unsigned it would become a huge tick
  // that seems to confirm everything.
  if (confirmed >= 0) talvok::verify_pending_checks(static_cast<kelprun::u64>(confirmed));
}

FrameHashRecord BootedMachine::frame_hash() {
  return frame_hash_record(runtime_, registers_, gpu_frame_number(), current_tick());
}

std::span<const kelprun::u8> BootedMachine::ram() {
  // The read-only pointer: a writable one would count all of RAM as written.
  const kelprun::u8* bytes = std::as_const(runtime_.memory).host_pointer(kSnapshotRamStart, kSnapshotRamBytes);
  return bytes == nullptr ? std::span<const kelprun::u8>() : std::span<const kelprun::u8>(bytes, kSnapshotRamBytes);
}

bool BootedMachine::window_open() { return host_window_open(); }

void BootedMachine::put_back_options(const std::array<kelprun::u32, 2>& words) {
  runtime_.memory.store32(kDamageSettingWord, words[0]);
  runtime_.memory.store32(kDamageFactorWord, words[1]);
}

}  // namespace talvok
