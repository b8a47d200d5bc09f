/*
 * Copies the state that drawing depends on between the live GpuState and numbered slots in memory,
 * in the direction the flag asks for. The round counters of the rounds tracker travel with it,
 * although they live outside GpuState. Restoring also drops the bound texture, native surfaces and
 * in-between pictures, which belong to the state being replaced.
 */
#include "state/gpu_snapshot.h"

#include <memory>
#include <string>

#include "kelprun/error.h"
#include "talvok/game_state/rounds_tracker.h"

namespace talvok {

namespace {

// Null until a slot is first asked for, and again after reset_gpu_snapshots.
std::unique_ptr<std::array<GpuStateSlot, kGpuSnapshotSlots>> g_slots;

GpuStateSlot& slot_record(u32 slot) {
  if (slot >= kGpuSnapshotSlots) {
    throw kelprun::Error("GPU snapshot slot " + std::to_string(slot) + " does not exist");
  }
  // A slot that was never saved holds the defaults of GpuStateSlot, and restoring it loads those.
  if (!g_slots) g_slots = std::make_unique<std::array<GpuStateSlot, kGpuSnapshotSlots>>();
  return (*g_slots)[slot];
}

void save(const GpuState& g, GpuStateSlot& s) {
  s.ge_registers = g.registers.ge_registers;
  s.vertex_address = g.addresses.vertex_address;
  s.index_address = g.addresses.index_address;
  s.clut_address = g.statistics.clut_address;
  s.clut_bytes = g.statistics.clut_bytes;
  s.clut = g.addresses.clut;
  s.frame_number = g.frame_number;
  s.rounds_won = rounds_tracker().rounds_won;
  s.game_round_counts = rounds_tracker().game_round_counts;
  s.match_rounds_to_win = rounds_tracker().match_rounds_to_win;
  s.matrices = g.matrices;
}

// Mirrors save field by field, so a field added to one must be added to the other.
void restore(const GpuStateSlot& s, GpuState& g) {
  g.registers.ge_registers = s.ge_registers;
  g.addresses.vertex_address = s.vertex_address;
  g.addresses.index_address = s.index_address;
  g.statistics.clut_address = s.clut_address;
  g.statistics.clut_bytes = s.clut_bytes;
  g.addresses.clut = s.clut;
  g.frame_number = s.frame_number;
  rounds_tracker().rounds_won = s.rounds_won;
  rounds_tracker().game_round_counts = s.game_round_counts;
  rounds_tracker().match_rounds_to_win = s.match_rounds_to_win;
  g.matrices = s.matrices;
  // The dirty flag goes with the null pointer, since the old binding says nothing about the
  // restored registers.
  g.texture.bound_texture = nullptr;
  g.texture.texture_dirty = true;
  forget_native_surfaces();
  forget_cutscene_frames(g.cutscene_audit);
  // A restored frame has no in-between picture, and the mode waits for the next frame end.
  g.in_between.in_between_set.clear();
  g.in_between.in_between_active = false;
}

}  // namespace

void gpu_snapshot(u32 slot, bool save_flag) {
  GpuStateSlot& stored = slot_record(slot);
  if (save_flag) {
    save(gpu_state(), stored);
  } else {
    restore(stored, gpu_state());
  }
}

// The reference stays valid until reset_gpu_snapshots frees the slots.
const GpuStateSlot& gpu_snapshot_slot(u32 slot) { return slot_record(slot); }

void reset_gpu_snapshots() { g_slots.reset(); }

}  // namespace talvok
