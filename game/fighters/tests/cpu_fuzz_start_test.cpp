// The computer player's fuzzer starts every input from one set-up RAM: an input gives the same
// answers and leaves the same RAM whichever input ran before it, in both layouts of guest memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "../fuzz/cpu_fuzz_run.h"
#include "kelprun/checksums.h"
#include "support/scoped_environment.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  std::uint32_t answers = 0;
  std::uint32_t ram_crc = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "answers " << outcome.answers << ", RAM crc " << outcome.ram_crc;
}

Outcome run(fighters_fuzz::CpuFuzz& fuzz, const Bytes& bytes) {
  Outcome out;
  EXPECT_TRUE(fuzz.run(bytes.data(), bytes.size(), out.answers));
  const kelprun::GuestMemory& memory = fuzz.memory();
  out.ram_crc = kelprun::crc32({memory.ram_base(), memory.ram_size()});
  return out;
}

// The two inputs, one after the other, on a fuzz run set up afresh.
std::pair<Outcome, Outcome> in_order(const Bytes& first, const Bytes& second) {
  fighters_fuzz::CpuFuzz fuzz;
  const Outcome a = run(fuzz, first);
  return {a, run(fuzz, second)};
}

// Pseudo-random bytes: the fighters' words, then a package of `size` bytes less the head.
Bytes pseudo_random(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  for (std::uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  return bytes;
}

TEST(CpuFuzzStart, TwoInputsGiveTheSameOutcomeInEitherOrder) {
  const Bytes large = pseudo_random(4 * 600, 7), small = pseudo_random(4 * 40, 1234);
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked layout" : "reserved layout");
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
    const auto [large_first, small_second] = in_order(large, small);
    const auto [small_first, large_second] = in_order(small, large);
    EXPECT_NE(large_first.ram_crc, small_first.ram_crc);
    EXPECT_EQ(large_first, large_second);
    EXPECT_EQ(small_first, small_second);
  }
}

}  // namespace
