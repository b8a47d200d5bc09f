#pragma once
#include <array>

#include "talvok/gpu/gpu_state.h"

namespace talvok {

inline constexpr u32 kGpuSnapshotSlots = 12;

// The part of GpuState that the game's drawing depends on, saved per rollback slot. The
// matrices travel with the registers, so a restored run draws with the matrices its
// registers were loaded with. Slots live in memory only.
struct GpuStateSlot {
  std::array<u32, 256> ge_registers{};
  u32 vertex_address = 0;
  u32 index_address = 0;
  u32 clut_address = 0;
  u32 clut_bytes = 0;
  std::array<u8, 1024> clut{};
  u64 frame_number = 0;
  std::array<i32, 2> rounds_won{};
  std::array<i32, 2> game_round_counts{};
  i32 match_rounds_to_win = 0;
  GeMatrices matrices;
  bool operator==(const GpuStateSlot&) const = default;
};

// The slot as stored (for tests and determinism dumps).
const GpuStateSlot& gpu_snapshot_slot(u32 slot);
void reset_gpu_snapshots();

}  // namespace talvok
