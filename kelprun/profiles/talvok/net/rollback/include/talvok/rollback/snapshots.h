#pragma once
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/rollback/netplay_state.h"

namespace kelprun {
class Runtime;
}

// The whole machine into one of the twelve slots and back, and which slot a save takes and a
// rollback restores. Saves and restores happen only at the start of the display call that sets
// the frame buffer, with guest code stopped.
namespace talvok {

// Guest RAM, video memory and the scratchpad as a snapshot holds them.
inline constexpr kelprun::u32 kSnapshotRamStart = 0x08000000;
inline constexpr kelprun::u32 kSnapshotRamBytes = 0x02000000;
inline constexpr kelprun::u32 kSnapshotVramStart = 0x04000000;
inline constexpr kelprun::u32 kSnapshotVramBytes = 0x00200000;
inline constexpr kelprun::u32 kSnapshotScratchpadStart = 0x00010000;
inline constexpr kelprun::u32 kSnapshotScratchpadBytes = 0x4000;

// Save: the vector takes the range's bytes (resized to its length). Restore: the range takes
// the vector's bytes when their lengths agree. A range outside guest memory is left alone.
void copy_guest_range(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 length,
                      std::vector<kelprun::u8>& bytes, bool save);

SnapshotTiming snapshot_save(NetplayState& state, kelprun::Runtime& runtime, const kelprun::AllegrexContext& registers,
                             int slot);
// Does not look at `valid`. The caller then resumes the guest after the display call.
SnapshotTiming snapshot_restore(NetplayState& state, kelprun::Runtime& runtime, kelprun::AllegrexContext& registers,
                                int slot);
// Every subsystem's own member of the slots, in their fixed order, in one direction.
void snapshot_subsystems(NetplayState& state, int slot, bool save);
// The ATRAC member's count of live decoders whose state is not kept: logged at each new high.
void note_atrac3plus_decoders(NetplayState& state, kelprun::i32 live);

// The slot a save at `tick` takes: the newest again when it holds the same tick, else the
// lowest free one, else the oldest.
int choose_save_slot(const NetplayState& state, kelprun::i64 tick);
// Takes the next stamp for the slot and notes its tick (the save itself is the caller's).
void note_slot_saved(NetplayState& state, int slot, kelprun::i64 tick);
// The newest valid slot saved at tick - 1, or -1: no snapshot is that old.
int find_restore_slot(const NetplayState& state, kelprun::i64 tick);
// After restoring `slot`: every slot newer than it stops being valid.
void drop_newer_snapshots(NetplayState& state, int slot);

// The element at count / 2 of the sorted values (0 when empty).
double median_of(std::vector<double> values);
double ms_since(const NetplayState& state, kelprun::i64 start_ns);

}  // namespace talvok
