// The effect fuzzers' inputs start from one set-up RAM: an input gives the same findings and
// leaves the same RAM whichever input ran before it, in both layouts of guest memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/checksums.h"
#include "objects_fuzz_run.h"
#include "script_fuzz_run.h"
#include "support/scoped_environment.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  bool returned = false;
  std::uint32_t findings = 0;
  std::uint32_t ram_crc = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << (outcome.returned ? "returned" : "stopped") << ", findings " << outcome.findings << ", RAM crc "
       << outcome.ram_crc;
}

// A harness set up afresh: the run of one input's bytes as its fuzzer runs them.
using Runner = std::function<Outcome(const Bytes&)>;

template <typename Fuzz, typename Run>
Runner runner(Run run) {
  auto fuzz = std::make_shared<Fuzz>(false);
  return [fuzz, run](const Bytes& bytes) {
    Outcome out;
    out.returned = run(*fuzz, bytes, out.findings);
    const kelprun::GuestMemory& memory = fuzz->memory();
    out.ram_crc = kelprun::crc32({memory.ram_base(), memory.ram_size()});
    return out;
  };
}

Runner objects() {
  return runner<effect_test::ObjectsFuzz>(
      [](effect_test::ObjectsFuzz& fuzz, const Bytes& bytes, std::uint32_t& findings) { return fuzz.run(bytes, findings); });
}
Runner scripts() {
  return runner<effect_fuzz::ScriptFuzz>([](effect_fuzz::ScriptFuzz& fuzz, const Bytes& bytes, std::uint32_t& findings) {
    return fuzz.run(effect_fuzz::fuzz_input(bytes), findings);
  });
}

Bytes counting(std::size_t size, std::uint8_t step, std::uint8_t first) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * step + 3);
  bytes[0] = first;
  return bytes;
}

struct Case {
  const char* name;
  Runner (*fresh)();
  Bytes first, second;
};

TEST(EffectFuzzStart, TwoInputsGiveTheSameOutcomeInEitherOrder) {
  Bytes tether(256, 0);  // one tether that survives the kill-all
  tether[0] = 1, tether[1] = 2, tether[5] = 0x20;
  const Case cases[] = {
      {"effect objects: eight objects of counting bytes, then a tether", objects, counting(2048, 7, 8), tether},
      {"effect scripts: a long program, then a short one", scripts, counting(600, 29, 0x3D), counting(40, 11, 0x06)},
  };
  for (const Case& c : cases) {
    for (const bool checked : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (checked ? ", checked layout" : ", reserved layout"));
      test_support::ScopedEnvironment environment;
      environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
      const Runner in_order = c.fresh();
      const Outcome first_first = in_order(c.first), second_second = in_order(c.second);
      const Runner reversed = c.fresh();
      const Outcome second_first = reversed(c.second), first_second = reversed(c.first);
      ASSERT_TRUE(first_first.returned);
      ASSERT_TRUE(second_first.returned);
      EXPECT_NE(first_first.ram_crc, second_first.ram_crc);  // the two inputs leave different RAM
      EXPECT_EQ(first_first, first_second);
      EXPECT_EQ(second_first, second_second);
    }
  }
}

}  // namespace
