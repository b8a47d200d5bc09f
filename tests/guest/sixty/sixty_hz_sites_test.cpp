// The rescaling rules in recompiled code: after each probe the memory the store wrote and the
// registers the rule changed are what the rule's definition gives, so the generated code writes
// its registers back before the probe and reads them again after it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/psp_executable.h"
#include "sixty_hz_sites_program.h"
#include "talvok/determinism/determinism.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;

u32 bits(float value) { return std::bit_cast<u32>(value); }

// The test's rules file bound to the program's labels.
talvok::SixtyHzSites program_sites() {
  std::map<std::string, u32> labels;
  for (const kelprun::ElfSymbol& symbol :
       kelprun::read_elf_symbols(kelprun::read_psp_executable(sixty_hz_sites_program().psp_elf))) {
    labels[symbol.name] = symbol.value;
  }
  talvok::SixtyHzSites sites;
  std::ifstream in(SIXTY_HZ_SITES_RULES);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string label, kind, a, d, b, w;
    std::getline(fields, label, ',');
    std::getline(fields, kind, ',');
    std::getline(fields, a, ',');
    std::getline(fields, d, ',');
    std::getline(fields, b, ',');
    std::getline(fields, w);
    EXPECT_EQ(labels.count(label), 1u) << label;
    sites.rules.push_back({labels[label], std::stoi(kind), static_cast<kelprun::u8>(std::stoi(a)), std::stoi(d),
                           static_cast<kelprun::u8>(std::stoi(b)), static_cast<u32>(std::stoul(w))});
  }
  return sites;
}

TEST(SixtyHzSites, MemoryAndRegistersAfterEachProbeAreTheRulesResults) {
  const talvok::SixtyHzSites sites = program_sites();
  ASSERT_EQ(sites.rules.size(), 9u);
  const test_support::RecompiledRun run =
      test_support::run_recompiled(sixty_hz_sites_program(), [&](kelprun::Runtime& runtime) {
        talvok::reset_determinism_state();
        // The program's fighter in slot 0, the mode on, the probe installed.
        runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
        runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 4, recompiled_sixty_hz_sites::symbols::sym_sixty_sites);
        testing::internal::CaptureStdout();
        talvok::determinism_setup(sites);
        testing::internal::GetCapturedStdout();
      });
  kelprun::reset_dispatch_state();
  talvok::reset_determinism_state();
  ASSERT_EQ(run.stop_reason, test_support::kThreadReturned);
  // Per run: the float halved; the byte 0 less 1 every second run; the half-word 0x10 plus 1
  // every second run; 100 less 5's halves 2 and 3 by turns; the acceleration quartered with the
  // vertical speed corrected by its change (from 0 on the first run only); v1 + -128; v0 stepped
  // back every second run; -7 halved toward zero; f12 halved.
  const std::vector<u32> expected = {
      bits(4), 255, 0x11, 98, bits(2), bits(9), 872, 6, static_cast<u32>(-3), bits(4),
      bits(4), 0,   0x10, 97, bits(2), bits(9), 872, 5, static_cast<u32>(-3), bits(4),
      bits(4), 255, 0x11, 98, bits(2), bits(9), 872, 6, static_cast<u32>(-3), bits(4),
  };
  const std::vector<u32> words = test_support::result_words(run.result);
  ASSERT_GE(words.size(), expected.size());
  EXPECT_EQ(std::vector<u32>(words.begin(), words.begin() + static_cast<long>(expected.size())), expected);
}

}  // namespace
