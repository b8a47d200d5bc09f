// The model fuzzers' inputs start from one set-up RAM: an input gives the same results and
// leaves the same RAM whichever input ran before it, in both layouts of guest memory.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "../fuzz/fuzz_run.h"
#include "gmo_guest.h"
#include "gmo_models.h"
#include "kelprun/checksums.h"
#include "support/scoped_environment.h"

namespace gmo_test {
namespace {

namespace aw = talvok::asset_writer;

struct Outcome {
  std::vector<u32> results;
  u32 ram_crc = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "results " << ::testing::PrintToString(outcome.results) << ", RAM crc " << outcome.ram_crc;
}

// One input as the load fuzzer runs it: load, prepare, clone, release.
Outcome run(GmoGuest& guest, kelprun::RamSnapshot& start, const std::vector<u8>& input) {
  Outcome out;
  fuzz_one_input(guest, start, input.data(), input.size(), GmoGuest::kSlots, [&](u8 control, const std::vector<u8>& file) {
    const u32 model = guest.load(file, control & 1);
    out.results.push_back(model);
    if (model == 0) return;
    out.results.push_back(static_cast<u32>(guest.prepare(model, 4)));
    const u32 clone = guest.clone(model, control & 0x10 ? 0xF13 : 0);
    out.results.push_back(clone);
    out.results.push_back(guest.heap_used());
    if (clone != 0) guest.release(clone);
    guest.release(model);
  });
  const kelprun::GuestMemory& memory = guest.guest().runtime().memory;
  out.ram_crc = kelprun::crc32({memory.ram_base(), memory.ram_size()});
  return out;
}

// The two inputs, one after the other, on a guest set up afresh.
std::pair<Outcome, Outcome> in_order(const std::vector<u8>& first, const std::vector<u8>& second) {
  GmoGuest guest;
  kelprun::RamSnapshot start = set_up_once(guest, guest.guest().runtime().memory, 512u << 10);
  Outcome a = run(guest, start, first);
  return {a, run(guest, start, second)};
}

TEST(GmoFuzzStart, TwoInputsGiveTheSameResultsInEitherOrder) {
  std::vector<u8> whole = aw::write_gmo_model(full_model());
  whole.insert(whole.begin(), 0x10);  // the control byte: a full copy as the clone
  // The model's first half with other control bits: another way through the loader.
  std::vector<u8> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  cut[0] = 0x01;
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked layout" : "reserved layout");
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
    const auto [whole_first, cut_second] = in_order(whole, cut);
    const auto [cut_first, whole_second] = in_order(cut, whole);
    ASSERT_GT(whole_first.results.size(), 1u);  // the whole model loads
    EXPECT_NE(whole_first.ram_crc, cut_first.ram_crc);
    EXPECT_EQ(whole_first, whole_second);
    EXPECT_EQ(cut_first, cut_second);
  }
}

}  // namespace
}  // namespace gmo_test
