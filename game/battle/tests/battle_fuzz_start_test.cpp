// The battle fuzzers' inputs start from one set-up RAM and registers: an input leaves the same
// RAM and registers whichever input ran before it, in both layouts of guest memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "../fuzz/attach_tables_input.h"
#include "../fuzz/battle_state_msgs_input.h"
#include "../fuzz/face_anim_input.h"
#include "../fuzz/mode3_rules_input.h"
#include "../fuzz/shot_defs_input.h"
#include "kelprun/checksums.h"
#include "support/scoped_environment.h"

namespace battle_test {
namespace {

using kelprun::u32;
using kelprun::u8;

struct Harness {
  const char* name;
  void (*set_up)(GuestCall&);
  void (*input)(GuestCall&, const std::uint8_t*, std::size_t);
  std::size_t first_bytes, second_bytes;  // two inputs' sizes, each a run of its own
};

const Harness kHarnesses[] = {
    {"shot definitions", shot_defs_fuzz::set_up, shot_defs_fuzz::input, 64, 700},
    {"attachment tables", attach_tables_fuzz::set_up, attach_tables_fuzz::input, 40, 2000},
    {"attachment tables, every name id in the file", attach_tables_fuzz::set_up, attach_tables_fuzz::input, 2000, 90000},
    {"mode-3 rules", mode3_rules_fuzz::set_up, mode3_rules_fuzz::input, 100, 3000},
    {"mode-3 rules, every rule from the input", mode3_rules_fuzz::set_up, mode3_rules_fuzz::input, 3000, 42000},
    {"face resources", face_anim_fuzz::set_up, face_anim_fuzz::input, 300, 900},
    {"battle-state messages", battle_state_msgs_fuzz::set_up, battle_state_msgs_fuzz::input, 200, 1500},
};

struct Outcome {
  u32 ram_crc = 0, registers_crc = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "RAM crc " << outcome.ram_crc << ", registers crc " << outcome.registers_crc;
}

// Bytes of a small linear congruential sequence: any bytes the fuzzers take.
std::vector<u8> input_of(std::size_t size, u32 seed) {
  std::vector<u8> bytes(size);
  for (u8& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<u8>(seed >> 16);
  }
  return bytes;
}

Outcome run(GuestCall& guest, const Harness& harness, const std::vector<u8>& input) {
  harness.input(guest, input.data(), input.size());
  const kelprun::Runtime& runtime = guest.runtime();
  const auto* registers = reinterpret_cast<const u8*>(&runtime.context);
  return {kelprun::crc32({runtime.memory.ram_base(), runtime.memory.ram_size()}),
          kelprun::crc32({registers, sizeof runtime.context})};
}

// The two inputs, one after the other, on a program set up afresh.
std::pair<Outcome, Outcome> in_order(const Harness& harness, const std::vector<u8>& first,
                                     const std::vector<u8>& second) {
  GuestCall guest(game_battle_calls_program());
  harness.set_up(guest);
  const Outcome a = run(guest, harness, first);
  return {a, run(guest, harness, second)};
}

TEST(BattleFuzzStart, TwoInputsLeaveTheSameStateInEitherOrder) {
  for (const bool checked : {false, true}) {
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
    for (const Harness& harness : kHarnesses) {
      SCOPED_TRACE(::testing::Message() << harness.name << (checked ? ", checked layout" : ", reserved layout"));
      const std::vector<u8> small = input_of(harness.first_bytes, 7), large = input_of(harness.second_bytes, 99);
      const auto [small_first, large_second] = in_order(harness, small, large);
      const auto [large_first, small_second] = in_order(harness, large, small);
      EXPECT_NE(small_first.ram_crc, large_first.ram_crc);  // the inputs run differently
      EXPECT_EQ(small_first, small_second);
      EXPECT_EQ(large_first, large_second);
    }
  }
}

}  // namespace
}  // namespace battle_test
