// Rollback of the GE and the GPU record with the kernel and the display, in the fan-out's
// order, while a list waits for its signal callback.
#include <array>
#include <vector>

#include "ge_fixture.h"
#include "kelprun/error.h"
#include "shared/ge_commands.h"
#include "state/gpu_snapshot.h"
#include "talvok/display/display_state.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok::test {
namespace {

constexpr u32 kSlot = 3;
constexpr u32 kSignalFunction = 0x08900000;
constexpr u32 kFirstClut = 0x08200000;
constexpr u32 kSecondClut = 0x08201000;

std::array<float, 12> matrix_of(float seed) {
  std::array<float, 12> m{};
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = seed + static_cast<float>(i);
  return m;
}

void clut_load(test_support::GeListBuilder& b, u32 source) {
  b.command(GE_CMD_CLUT_ADDRESS, source & 0xFFFFFF);
  b.command(GE_CMD_CLUT_ADDRESS_UPPER, (source >> 8) & 0x0F0000);
  b.command(GE_CMD_CLUT_LOAD, 8);
}

void snapshot_all(u32 slot, bool save) {
  kernel_snapshot(slot, save);
  display_snapshot(slot, save);
  ge_snapshot(slot, save);
  gpu_snapshot(slot, save);
}

// The interrupt the kernel holds for the list's callback: returning from it runs its
// continuation, which runs the queue on.
void return_from_callback(kelprun::Runtime& rt) {
  ASSERT_EQ(kernel().pending_interrupts.size(), 1u);
  InterruptRequest request = kernel().pending_interrupts.front();
  kernel().pending_interrupts.pop_front();
  EXPECT_EQ(request.handler, kSignalFunction);
  request.continuation(rt, rt.context);
}

struct Point {
  GeState ge;
  GeMatrices matrices;
  std::array<u8, 1024> clut;
  std::array<u32, 256> registers;
};

Point point() {
  return {ge_state(), gpu_state().matrices, gpu_state().addresses.clut, gpu_state().registers.ge_registers};
}

void expect_equal(const Point& a, const Point& b) {
  EXPECT_TRUE(a.ge == b.ge);
  EXPECT_TRUE(a.matrices == b.matrices);
  EXPECT_EQ(a.clut, b.clut);
  EXPECT_EQ(a.registers, b.registers);
}

TEST_F(GeTest, RestoredRunRepeatsTheSameListsMatricesAndClut) {
  std::vector<u8> first(256, 0x11), second(256, 0x22);
  rt.memory.copy_in(kFirstClut, first);
  rt.memory.copy_in(kSecondClut, second);
  const std::array<float, 12> before = matrix_of(1), after = matrix_of(100), view = matrix_of(-7);

  test_support::GeListBuilder b = builder();
  b.matrix(GE_CMD_WORLD_MATRIX_INDEX, before);
  clut_load(b, kFirstClut);
  b.signal(GE_SIGNAL_CALLBACK_WAIT, 0x42);
  b.end();
  b.matrix(GE_CMD_WORLD_MATRIX_INDEX, after);
  b.matrix(GE_CMD_VIEW_MATRIX_INDEX, view);
  b.matrix(GE_CMD_BONE_MATRIX_INDEX, after);
  clut_load(b, kSecondClut);
  const u32 stall = b.command(GE_CMD_NOP);
  b.finish_and_end();

  kernel().interrupts_enabled = 0;  // the callback stays pending in the kernel's queue
  const u32 slot = set_callback(kSignalFunction, 0, 0, 0);
  const u32 id = enqueue(kListArea, stall, slot);
  ASSERT_EQ(ge_state().lists[id].handler_running, 1u);
  gpu_state().frame_number = 77;
  rounds_tracker() = {3, {1, 2}, {1, 1}, {}};
  snapshot_all(kSlot, true);
  const Point saved = point();
  EXPECT_EQ(gpu_snapshot_slot(kSlot).matrices.world_matrix, before);
  EXPECT_EQ(gpu_snapshot_slot(kSlot).clut[0], 0x11);

  return_from_callback(rt);
  const Point ran = point();
  EXPECT_EQ(ran.matrices.world_matrix, after);
  EXPECT_EQ(ran.matrices.view_matrix, view);
  EXPECT_EQ(ran.clut[0], 0x22);
  EXPECT_EQ(ge_state().lists[id].pc, stall);
  EXPECT_EQ(ge_state().lists[id].handler_running, 0u);

  // A later frame binds a texture and counts on; the restore brings the saved point back.
  static const int bound = 0;
  gpu_state().texture.bound_texture = reinterpret_cast<const TextureCacheEntry*>(&bound);
  gpu_state().texture.texture_dirty = false;
  gpu_state().frame_number = 90;
  rounds_tracker() = {2, {0, 3}, {2, 0}, {}};
  snapshot_all(kSlot, false);
  expect_equal(point(), saved);
  EXPECT_EQ(gpu_state().frame_number, 77u);
  EXPECT_EQ(rounds_tracker().match_rounds_to_win, 3);
  EXPECT_EQ(rounds_tracker().rounds_won, (std::array<i32, 2>{1, 2}));
  EXPECT_EQ(rounds_tracker().game_round_counts, (std::array<i32, 2>{1, 1}));
  EXPECT_EQ(gpu_state().texture.bound_texture, nullptr);
  EXPECT_TRUE(gpu_state().texture.texture_dirty);
  EXPECT_EQ(gpu_snapshot_slot(kSlot).matrices.world_matrix, before);

  // The restored kernel holds the callback once; running on repeats the first run exactly.
  return_from_callback(rt);
  expect_equal(point(), ran);
  EXPECT_TRUE(kernel().pending_interrupts.empty());
  EXPECT_EQ(ge_state().signal_callbacks_raised, 1u);

  // And once more from the same slot.
  snapshot_all(kSlot, false);
  expect_equal(point(), saved);
  return_from_callback(rt);
  expect_equal(point(), ran);
}

TEST_F(GeTest, SnapshotSlotsOutOfRangeFail) {
  EXPECT_THROW(ge_snapshot(kGeSnapshotSlots, true), kelprun::Error);
  EXPECT_THROW(gpu_snapshot(kGpuSnapshotSlots, false), kelprun::Error);
}

TEST_F(GeTest, UnsavedSlotRestoresAFreshQueue) {
  builder().finish_and_end();
  enqueue(kListArea);
  ge_snapshot(5, false);
  EXPECT_TRUE(ge_state() == GeState{});
}

}  // namespace
}  // namespace talvok::test
