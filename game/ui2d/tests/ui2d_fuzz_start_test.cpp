// The 2D fuzzers' inputs start from one set-up RAM: an input gives the same answer and leaves
// the same RAM whichever input ran before it, in both layouts of guest memory; the fuzzers'
// inputs and findings run as the fuzzers run them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../fuzz/ui2d_fuzz_run.h"
#include "kelprun/checksums.h"
#include "support/scoped_environment.h"

namespace ui2d_test {
namespace {

using kelprun::u8;

struct Outcome {
  u32 answer = 0;
  u32 ram_crc = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "answer " << outcome.answer << ", RAM crc " << outcome.ram_crc;
}

u32 ram_crc(Ui2dGuest& g) {
  const kelprun::GuestMemory& memory = g.guest().runtime().memory;
  return kelprun::crc32({memory.ram_base(), memory.ram_size()});
}

// The two inputs, one after the other, as the fuzzer runs them on a guest set up afresh.
using InOrder = std::vector<Outcome> (*)(const std::vector<u8>& first, const std::vector<u8>& second);

std::vector<Outcome> widgets_in_order(const std::vector<u8>& first, const std::vector<u8>& second) {
  Ui2dGuest g;
  kelprun::RamSnapshot start = ui2d_fuzz::widgets_start(g);
  std::vector<Outcome> out;
  for (const std::vector<u8>* input : {&first, &second}) {
    const auto most = static_cast<u32>(ui2d_fuzz::widgets_input(g, start, input->data(), input->size()));
    out.push_back({most, ram_crc(g)});
  }
  return out;
}

// The scene's answer: the number of events it broadcast.
std::vector<Outcome> scn_in_order(const std::vector<u8>& first, const std::vector<u8>& second) {
  Ui2dGuest g;
  ui2d_fuzz::ScnStart start = ui2d_fuzz::scn_start(g);
  std::vector<Outcome> out;
  for (const std::vector<u8>* input : {&first, &second}) {
    ui2d_fuzz::scn_input(g, start, input->data(), input->size());
    out.push_back({g.load(recompiled_game_ui2d_calls::symbols::sym_scn_events), ram_crc(g)});
  }
  return out;
}

std::vector<u8> words(const std::vector<u32>& values) {
  std::vector<u8> out;
  for (const u32 w : values) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<u8>(w >> (8 * b)));
  }
  return out;
}

struct Case {
  const char* fuzzer;
  InOrder in_order;
  std::vector<u8> first, second;
};

TEST(Ui2dFuzzStart, TwoInputsGiveTheSameResultsInEitherOrder) {
  std::vector<u8> ramp(0x300);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<u8>(i * 37 + 11);
  const std::vector<Case> cases = {
      {"widgets", widgets_in_order, ramp, words({0x01010101u, 0x7FFFFFFFu, 3, bits(0.5f), 0xFFFFFF00u})},
      {"scene", scn_in_order, words({bits(1.0f), 2, bits(-0.5f), 0x3FFF}),
       words({bits(0.25f), 1, 4, 5, 3, 2, 0x2FFF, bits(3.0f)})},
  };
  for (const Case& c : cases) {
    for (const bool checked : {false, true}) {
      SCOPED_TRACE(std::string(c.fuzzer) + (checked ? ", checked layout" : ", reserved layout"));
      test_support::ScopedEnvironment environment;
      environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
      const std::vector<Outcome> first_then_second = c.in_order(c.first, c.second);
      const std::vector<Outcome> second_then_first = c.in_order(c.second, c.first);
      EXPECT_NE(first_then_second[0].ram_crc, second_then_first[0].ram_crc);
      EXPECT_EQ(first_then_second[0], second_then_first[1]);
      EXPECT_EQ(first_then_second[1], second_then_first[0]);
    }
  }
}

// The fuzzers lay an input repeated over the bytes the guest reads, the last copy cut short
// where the bytes end.
TEST(Ui2dFuzzInput, FillsTheBytesWithTheInputRepeated) {
  struct Fill {
    std::size_t input, bytes;
  };
  for (const Fill fill : {Fill{1, 0x10000}, Fill{3, 0x10000}, Fill{769, 0x10000}, Fill{0x1000, 0x1000}, Fill{5, 4},
                          Fill{0x1001, 0x1000}}) {
    SCOPED_TRACE(std::to_string(fill.input) + " bytes into " + std::to_string(fill.bytes));
    std::vector<u8> input(fill.input);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<u8>(i * 37 + i / 256 + 11);
    std::vector<u8> bytes(fill.bytes, 0xEE);
    ui2d_fuzz::fill_repeated(bytes, input.data(), input.size());
    ASSERT_EQ(bytes.size(), fill.bytes);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) wrong += bytes[i] != input[i % input.size()];
    EXPECT_EQ(wrong, 0u);
  }
}

// A layout whose part takes the capture kind: its pass binds the displayed frame, which the
// fuzzers' start shows as the host does during play (a 14-byte finding of the layout fuzzer:
// the query had no answer and the guest stopped). The fuzzer's run aborts on a stop.
TEST(Ui2dFuzzLayout, ACaptureOfTheDisplayedFrameRuns) {
  Ui2dGuest g;
  kelprun::RamSnapshot start = fuzz_start(g);
  const std::vector<u8> input = {0xFB, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x0E, 0x01, 0x00, 0x00, 0x13, 0xFF};
  EXPECT_GT(ui2d_fuzz::layout_input(g, start, input.data(), input.size()), 0);
}

// Inputs whose words put a capsule's or a box's kind into the player's and the actors' sphere
// slots (the scene runs them as spheres), or a box without a matrix into an item's volume: the
// scene stays in memory.
TEST(Ui2dFuzzScene, SphereSlotsOfOtherKindsRunAsSpheres) {
  const std::vector<std::vector<u8>> inputs = {
      {0xFF, 0x4B, 0x02, 0x00, 0x00, 0x00}, {0x02, 0x00, 0x00, 0x00, 0xFF}, {0x27, 0x00, 0x02, 0x00, 0x00, 0x00},
      words({3, 0xFFFFFFFFu}),
      // An item's volume a box without a matrix: it takes the scratch block's first, as a sphere does.
      {0x03, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xB1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3A}};
  Ui2dGuest g;
  ui2d_fuzz::ScnStart start = ui2d_fuzz::scn_start(g);
  for (const std::vector<u8>& input : inputs) {
    SCOPED_TRACE(::testing::PrintToString(input));
    start.ram.restore();
    g.guest().runtime().memory.copy_in(ui2d_fuzz::kScnBytes, input);
    u32 result = 1;
    EXPECT_NO_THROW(result = g.call(recompiled_game_ui2d_calls::symbols::sym_scn_fuzz_frames,
                                    {ui2d_fuzz::kScnBytes, static_cast<u32>(input.size()), ui2d_fuzz::kScnFrames,
                                     ui2d_fuzz::kScnScratch, start.parts}));
    EXPECT_EQ(result, 0u);
  }
}

// The fuzzer repeats an input up to the most bytes it may have before the scene reads it: the
// scene runs as on the input itself (which it reads again from the start at its end), whatever
// the input's length.
TEST(Ui2dFuzzScene, TheRepeatedInputRunsTheSceneAsTheInputItself) {
  auto outside_input = [](Ui2dGuest& g) {
    const kelprun::GuestMemory& memory = g.guest().runtime().memory;
    const u32 input = ui2d_fuzz::kScnBytes - kelprun::GuestMemory::kRamStart, end = input + ui2d_fuzz::kScnMaxBytes;
    return std::vector<u32>{kelprun::crc32({memory.ram_base(), input}),
                            kelprun::crc32({memory.ram_base() + end, memory.ram_size() - end})};
  };
  std::vector<u8> ramp(0x301);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<u8>(i * 37 + 11);
  const std::vector<std::vector<u8>> inputs = {
      {0x41}, {0x00, 0x00, 0x80, 0x3F, 0x07}, words({bits(0.25f), 1, 4, 5}), ramp, words({3, 0xFFFFFFFFu})};
  Ui2dGuest g;
  ui2d_fuzz::ScnStart start = ui2d_fuzz::scn_start(g);
  for (const std::vector<u8>& input : inputs) {
    SCOPED_TRACE(input.size());
    start.ram.restore();
    g.guest().runtime().memory.copy_in(ui2d_fuzz::kScnBytes, input);
    ASSERT_EQ(g.call(recompiled_game_ui2d_calls::symbols::sym_scn_fuzz_frames,
                     {ui2d_fuzz::kScnBytes, static_cast<u32>(input.size()), ui2d_fuzz::kScnFrames,
                      ui2d_fuzz::kScnScratch, start.parts}),
              0u);
    const u32 events = g.load(recompiled_game_ui2d_calls::symbols::sym_scn_events);
    const std::vector<u32> ram = outside_input(g);
    ui2d_fuzz::scn_input(g, start, input.data(), input.size());
    EXPECT_EQ(g.load(recompiled_game_ui2d_calls::symbols::sym_scn_events), events);
    EXPECT_EQ(outside_input(g), ram);
  }
}

}  // namespace
}  // namespace ui2d_test
