#include <algorithm>
#include <cstring>

#include "kelprun/ram_write_epochs.h"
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

// Copied whole after RAM: host threads draw into video memory past any page protection.
constexpr GuestRange kWholeRanges[] = {
    {kSnapshotVramStart, kSnapshotVramBytes, &RollbackSnapshot::vram},
    {kSnapshotScratchpadStart, kSnapshotScratchpadBytes, &RollbackSnapshot::scratchpad},
};

double ms_between(kelprun::i64 from, kelprun::i64 to) { return static_cast<double>(to - from) / 1'000'000.0; }

constexpr u32 kRamPages = kSnapshotRamBytes / 4096;

// RAM goes page by page when the memory keeps write epochs for all of it; the slots' epochs
// start again for a memory they were not kept for.
bool ram_by_pages(NetplayState& state, kelprun::GuestMemory& memory) {
  if (!kelprun::keeps_ram_write_epochs(memory) || memory.ram_size() != kSnapshotRamBytes) return false;
  PagedRam& paged = state.paged_ram;
  const kelprun::u64 id = kelprun::ram_write_epochs_id(memory);
  if (paged.epochs_id != id) {
    paged.epochs_id = id;
    paged.slot_epoch.fill(0);
  }
  return true;
}

void save_ram(NetplayState& state, kelprun::Runtime& runtime, int slot, std::vector<u8>& bytes) {
  PagedRam& paged = state.paged_ram;
  if (!ram_by_pages(state, runtime.memory)) {
    copy_guest_range(runtime, kSnapshotRamStart, kSnapshotRamBytes, bytes, true);
    paged.last_pages = kRamPages;
    return;
  }
  kelprun::u64& since = paged.slot_epoch[static_cast<std::size_t>(slot)];
  const kelprun::u64 epoch = kelprun::close_ram_write_epoch(runtime.memory);
  if (bytes.size() != kSnapshotRamBytes) {
    bytes.resize(kSnapshotRamBytes);
    since = 0;
  }
  paged.last_pages = kelprun::copy_ram_pages_since(runtime.memory, bytes.data(), since);
  since = epoch;
}

void restore_ram(NetplayState& state, kelprun::Runtime& runtime, int slot, std::vector<u8>& bytes) {
  PagedRam& paged = state.paged_ram;
  paged.last_pages = 0;
  if (!ram_by_pages(state, runtime.memory)) {
    copy_guest_range(runtime, kSnapshotRamStart, kSnapshotRamBytes, bytes, false);
    if (bytes.size() == kSnapshotRamBytes) paged.last_pages = kRamPages;
    return;
  }
  if (bytes.size() != kSnapshotRamBytes) return;
  kelprun::close_ram_write_epoch(runtime.memory);
  paged.last_pages = kelprun::put_back_ram_pages_since(runtime.memory, bytes.data(),
                                                       paged.slot_epoch[static_cast<std::size_t>(slot)]);
}

void copy_whole_ranges(kelprun::Runtime& runtime, RollbackSnapshot& kept, bool save) {
  for (const GuestRange& range : kWholeRanges) copy_guest_range(runtime, range.address, range.length, kept.*range.bytes, save);
}

}  // namespace

void copy_guest_range(kelprun::Runtime& runtime, u32 address, u32 length, std::vector<u8>& bytes, bool save) {
  if (!runtime.memory.in_range(address, length)) return;
  // A save takes the read-only pointer: a writable one would count the range as written.
  if (save) {
    const kelprun::GuestMemory& memory = runtime.memory;
    bytes.resize(length);
    std::memcpy(bytes.data(), memory.host_pointer(address, length), length);
  } else if (bytes.size() == length) {
    std::memcpy(runtime.memory.host_pointer(address, length), bytes.data(), length);
  }
}

SnapshotTiming snapshot_save(NetplayState& state, kelprun::Runtime& runtime, const kelprun::AllegrexContext& registers,
                             int slot) {
  RollbackSnapshot& kept = state.snapshots[static_cast<std::size_t>(slot)];
  const kelprun::i64 t0 = state.now();
  save_ram(state, runtime, slot, kept.ram);
  copy_whole_ranges(runtime, kept, true);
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
  restore_ram(state, runtime, slot, kept.ram);
  copy_whole_ranges(runtime, kept, false);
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
