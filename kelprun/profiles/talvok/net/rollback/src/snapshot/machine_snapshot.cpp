/*
 * Saves the machine's state into a numbered slot and puts it back: memories, registers and slice
 * counter, then the subsystems. RAM and video memory are copied by pages where write epochs are
 * kept, so a save takes over what was written since that slot's last save instead of the whole
 * memory. paged_ram and paged_vram hold an epoch for each slot, which must match the bytes in that
 * slot's buffer. Save and restore go through the parts in the same order.
 */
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
using kelprun::u64;
using kelprun::u8;

// bytes points to a member of RollbackSnapshot, so one table entry serves the buffers of all the
// slots.
struct GuestRange {
  u32 address;
  u32 length;
  std::vector<u8> RollbackSnapshot::*bytes;
};

// A memory copied by pages while it keeps write epochs, else whole.
struct PagedMemory {
  GuestRange range;
  PagedRam NetplayState::*paged;
  bool (*keeps_epochs)(const kelprun::GuestMemory&);
  u64 (*close_epoch)(kelprun::GuestMemory&);
  u32 (*copy_since)(const kelprun::GuestMemory&, u8*, u64);
  u32 (*put_back_since)(kelprun::GuestMemory&, const u8*, u64);
};

// The page functions for video memory take no length, so the snapshot's buffer must have exactly
// the size of that memory.
static_assert(kSnapshotVramBytes == kelprun::GuestMemory::kVideoSize);

constexpr PagedMemory kPagedMemories[] = {
    {{kSnapshotRamStart, kSnapshotRamBytes, &RollbackSnapshot::ram}, &NetplayState::paged_ram,
     [](const kelprun::GuestMemory& m) { return kelprun::keeps_ram_write_epochs(m) && m.ram_size() == kSnapshotRamBytes; },
     kelprun::close_ram_write_epoch, kelprun::copy_ram_pages_since, kelprun::put_back_ram_pages_since},
    {{kSnapshotVramStart, kSnapshotVramBytes, &RollbackSnapshot::vram}, &NetplayState::paged_vram,
     kelprun::keeps_video_write_epochs, kelprun::close_video_write_epoch, kelprun::copy_video_pages_since,
     kelprun::put_back_video_pages_since},
};

// Copied whole after RAM and video memory.
constexpr GuestRange kWholeRanges[] = {
    {kSnapshotScratchpadStart, kSnapshotScratchpadBytes, &RollbackSnapshot::scratchpad},
};

double ms_between(kelprun::i64 from, kelprun::i64 to) { return static_cast<double>(to - from) / 1'000'000.0; }

constexpr u32 kPageBytes = 4096;

// By pages when the memory keeps write epochs for all of it; the slots' epochs start again for
// a memory they were not kept for.
bool by_pages(NetplayState& state, kelprun::GuestMemory& memory, const PagedMemory& kind) {
  if (!kind.keeps_epochs(memory)) return false;
  PagedRam& paged = state.*kind.paged;
  const u64 id = kelprun::ram_write_epochs_id(memory);
  // A new id means the stored epochs were counted for another memory. Epoch 0 stands for no
  // earlier copy, so the next save of a slot takes the pages over in full.
  if (paged.epochs_id != id) {
    paged.epochs_id = id;
    paged.slot_epoch.fill(0);
  }
  return true;
}

void save_paged(NetplayState& state, kelprun::Runtime& runtime, int slot, RollbackSnapshot& kept, const PagedMemory& kind) {
  PagedRam& paged = state.*kind.paged;
  std::vector<u8>& bytes = kept.*kind.range.bytes;
  if (!by_pages(state, runtime.memory, kind)) {
    copy_guest_range(runtime, kind.range.address, kind.range.length, bytes, true);
    paged.last_pages = kind.range.length / kPageBytes;
    return;
  }
  u64& since = paged.slot_epoch[static_cast<std::size_t>(slot)];
  // The epoch is closed before copying and kept afterwards: a slot last saved at epoch 5 gets the
  // pages written since 5, and if this call closes 9, its next save starts from 9.
  const u64 epoch = kind.close_epoch(runtime.memory);
  // A buffer of another size holds no usable earlier copy, so it needs all the pages.
  if (bytes.size() != kind.range.length) {
    bytes.resize(kind.range.length);
    since = 0;
  }
  paged.last_pages = kind.copy_since(runtime.memory, bytes.data(), since);
  since = epoch;
}

void restore_paged(NetplayState& state, kelprun::Runtime& runtime, int slot, RollbackSnapshot& kept,
                   const PagedMemory& kind) {
  PagedRam& paged = state.*kind.paged;
  std::vector<u8>& bytes = kept.*kind.range.bytes;
  paged.last_pages = 0;
  if (!by_pages(state, runtime.memory, kind)) {
    copy_guest_range(runtime, kind.range.address, kind.range.length, bytes, false);
    if (bytes.size() == kind.range.length) paged.last_pages = kind.range.length / kPageBytes;
    return;
  }
  // Without a full copy in this slot the memory stays as it is and last_pages stays 0.
  if (bytes.size() != kind.range.length) return;
  kind.close_epoch(runtime.memory);
  // The slot's epoch is not changed, because its buffer still holds the bytes of that save.
  paged.last_pages = kind.put_back_since(runtime.memory, bytes.data(), paged.slot_epoch[static_cast<std::size_t>(slot)]);
}

void copy_memories(NetplayState& state, kelprun::Runtime& runtime, int slot, RollbackSnapshot& kept, bool save) {
  for (const PagedMemory& kind : kPagedMemories) {
    if (save) {
      save_paged(state, runtime, slot, kept, kind);
    } else {
      restore_paged(state, runtime, slot, kept, kind);
    }
  }
  for (const GuestRange& range : kWholeRanges) copy_guest_range(runtime, range.address, range.length, kept.*range.bytes, save);
}

}  // namespace

// A range outside guest memory is skipped both ways. A restore also needs a buffer of the exact
// length, so a slot that was not saved leaves the memory alone.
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
  copy_memories(state, runtime, slot, kept, true);
  SnapshotTiming timing;
  // Memory time is part of the total time, as both start at t0.
  timing.memory_ms = ms_between(t0, state.now());
  std::copy(std::begin(registers.words), std::end(registers.words), kept.registers.begin());
  kept.slice_counter = runtime.slice_counter;
  kept.valid = true;
  snapshot_subsystems(state, slot, true);
  timing.total_ms = ms_between(t0, state.now());
  return timing;
}

// The slot's valid flag is not checked here, so the caller must pick a saved slot, as
// find_restore_slot does. The registers come back as they were at the display call, and the caller
// still has to move the guest past it.
SnapshotTiming snapshot_restore(NetplayState& state, kelprun::Runtime& runtime, kelprun::AllegrexContext& registers,
                                int slot) {
  RollbackSnapshot& kept = state.snapshots[static_cast<std::size_t>(slot)];
  const kelprun::i64 t0 = state.now();
  copy_memories(state, runtime, slot, kept, false);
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

// Logs when the count passes the highest one logged: counts of 1, 2, 1, 2, 3 from a start of 0
// give three lines.
void note_atrac3plus_decoders(NetplayState& state, kelprun::i32 live) {
  if (live <= state.atrac3plus_logged) return;
  state.atrac3plus_logged = live;
  *state.log << "[rollback] " << live << " ATRAC3plus decoder(s) live: their state between frames is not kept\n";
}

}  // namespace talvok
