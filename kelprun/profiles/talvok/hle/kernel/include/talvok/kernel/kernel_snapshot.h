#pragma once
#include <vector>

#include "talvok/kernel/kernel_state.h"

namespace talvok {

inline constexpr u32 kKernelSnapshotSlots = 12;

// save: slot <- copy of the live kernel; else live kernel <- copy of the slot.
void kernel_snapshot(u32 slot, bool save);
// Drops the slots (the next use creates them empty again).
void reset_kernel_snapshots();

// The little-endian byte image that determinism runs compare and hash.
void serialize_kernel(std::vector<u8>& out, const AllegrexContext& live);
void serialize_context(std::vector<u8>& out, const AllegrexContext& ctx);

}  // namespace talvok
