// The instance fuzzer's guest entry (guest/ui2d_instance_fuzz.cpp) over a fixed run of
// pseudo-random inputs: instances are made and kill handlers fire, every check holds (heap,
// fences, program, tables, lists), the guest never stops, and the heap gets every block back,
// as the fuzzer asks of each input.
#include <gtest/gtest.h>

#include <vector>

#include "ui2d_guest.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kInputAt = GuestCall::kInput + 0x40000;

TEST(Ui2dInstanceFuzzEntry, PseudoRandomRunsKeepEveryCheck) {
  Ui2dGuest g;
  u32 seed = 42;
  for (u32 run = 0; run < 200; ++run) {
    std::vector<kelprun::u8> bytes(64 + 4 * run);
    for (kelprun::u8& b : bytes) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<kelprun::u8>(seed >> 16);
    }
    g.guest().runtime().memory.copy_in(kInputAt, bytes);
    g.call(symbols::sym_ui2d_setup, {kFuzzHeapBytes, 0x18000, 21, 1});
    const u32 heap = g.call(symbols::sym_ui2d_heap_used, {});
    EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ui2d_fuzz_instances,
                                          {kInputAt, static_cast<u32>(bytes.size()), 8, kFuzzHeapBytes})),
              0)
        << "run " << run;
    EXPECT_EQ(g.call(symbols::sym_ui2d_heap_used, {}), heap) << "run " << run;
  }
  // The runs made instances and fired kill handlers, or the checks held over nothing.
  EXPECT_GT(g.load(symbols::sym_ui2d_fuzz_made), 300u);
  EXPECT_GT(g.load(symbols::sym_ui2d_fuzz_fired), 0u);
}

// Inputs the fuzzer once stopped on: an entry word taken as it came landed on a command's
// operands inside the program; a register setter pointed the main thread's hook pc astray.
TEST(Ui2dInstanceFuzzEntry, InputsThatOnceBrokeTheProgramKeepEveryCheck) {
  const std::vector<std::vector<kelprun::u8>> inputs = {
      {0xff, 0x94, 0x00, 0x00, 0x00, 0xff, 0x3d, 0x16, 0x16, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00, 0xe5, 0x7a},
      {0x00, 0x00, 0x00, 0x6b, 0xf2, 0x31, 0x80, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6b, 0x00,
       0x3a, 0x91, 0x23, 0x00, 0x01, 0x3f},
  };
  Ui2dGuest g;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    g.guest().runtime().memory.copy_in(kInputAt, inputs[i]);
    g.call(symbols::sym_ui2d_setup, {kFuzzHeapBytes, 0x18000, 21, 1});
    const u32 heap = g.call(symbols::sym_ui2d_heap_used, {});
    EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ui2d_fuzz_instances,
                                          {kInputAt, static_cast<u32>(inputs[i].size()), 8, kFuzzHeapBytes})),
              0)
        << "input " << i;
    EXPECT_EQ(g.call(symbols::sym_ui2d_heap_used, {}), heap) << "input " << i;
  }
}

}  // namespace
}  // namespace ui2d_test
