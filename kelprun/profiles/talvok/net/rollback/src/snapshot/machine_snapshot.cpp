#include <algorithm>
#include <cstring>

#include "kelprun/runtime.h"
#include "talvok/atrac/atrac.h"
#include "talvok/audio/audio.h"
#include "talvok/ctrl/controller.h"
#include "talvok/determinism/determinism.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/io/io.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/replay/replay.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

struct GuestRange {
  u32 address;
  u32 length;
  std::vector<u8> RollbackSnapshot::*bytes;
};

constexpr GuestRange kRanges[] = {
    {kSnapshotRamStart, kSnapshotRamBytes, &RollbackSnapshot::ram},
    {kSnapshotVramStart, kSnapshotVramBytes, &RollbackSnapshot::vram},
    {kSnapshotScratchpadStart, kSnapshotScratchpadBytes, &RollbackSnapshot::scratchpad},
};

double ms_between(kelprun::i64 from, kelprun::i64 to) { return static_cast<double>(to - from) / 1'000'000.0; }

}  // namespace

void copy_guest_range(kelprun::Runtime& runtime, u32 address, u32 length, std::vector<u8>& bytes, bool save) {
  u8* guest = runtime.memory.in_range(address, length) ? runtime.memory.host_pointer(address, length) : nullptr;
  if (guest == nullptr) return;
  if (save) {
    bytes.resize(length);
    std::memcpy(bytes.data(), guest, length);
  } else if (bytes.size() == length) {
    std::memcpy(guest, bytes.data(), length);
  }
}

SnapshotTiming snapshot_save(NetplayState& state, kelprun::Runtime& runtime, const kelprun::AllegrexContext& registers,
                             int slot) {
  RollbackSnapshot& kept = state.snapshots[static_cast<std::size_t>(slot)];
  const kelprun::i64 t0 = state.now();
  for (const GuestRange& range : kRanges) copy_guest_range(runtime, range.address, range.length, kept.*range.bytes, true);
  SnapshotTiming timing;
  timing.memory_ms = ms_between(t0, state.now());
  std::copy(std::begin(registers.words), std::end(registers.words), kept.registers.begin());
  kept.slice_counter = runtime.slice_counter;
  kept.valid = true;
  snapshot_subsystems(state, slot, true);
  timing.total_ms = ms_between(t0, state.now());
  return timing;
}

SnapshotTiming snapshot_restore(NetplayState& state, kelprun::Runtime& runtime, kelprun::AllegrexContext& registers,
                                int slot) {
  RollbackSnapshot& kept = state.snapshots[static_cast<std::size_t>(slot)];
  const kelprun::i64 t0 = state.now();
  for (const GuestRange& range : kRanges) copy_guest_range(runtime, range.address, range.length, kept.*range.bytes, false);
  SnapshotTiming timing;
  timing.memory_ms = ms_between(t0, state.now());
  std::copy(kept.registers.begin(), kept.registers.end(), std::begin(registers.words));
  runtime.slice_counter = kept.slice_counter;
  snapshot_subsystems(state, slot, false);
  timing.total_ms = ms_between(t0, state.now());
  return timing;
}

void snapshot_subsystems(NetplayState& state, int slot, bool save) {
  const u32 index = static_cast<u32>(slot);
  kernel_snapshot(index, save);
  display_snapshot(index, save);
  ge_snapshot(index, save);
  gpu_snapshot(index, save);
  save_restore_input_state(index, save);
  io_snapshot(index, save);
  audio_snapshot(index, save);
  const kelprun::i32 live = static_cast<kelprun::i32>(atrac_snapshot(index, save));
  if (save) note_atrac3plus_decoders(state, live);
  determinism_snapshot_state(index, save);
  replay_snapshot_state(slot, save);
}

void note_atrac3plus_decoders(NetplayState& state, kelprun::i32 live) {
  if (live <= state.atrac3plus_logged) return;
  state.atrac3plus_logged = live;
  *state.log << "[rollback] " << live << " ATRAC3plus decoder(s) live: their state between frames is not kept\n";
}

}  // namespace talvok
