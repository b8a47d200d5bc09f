// The disc program (disc_io.c) recompiled and run on the booted kernel with the disc calls
// installed over a disc the test writes; its answers, byte sums and times are checked here.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "disc_io_program.h"
#include "kelprun/runtime.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/umd.h"

namespace {

using kelprun::u32;

std::string pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + seed) & 0xFF);
  return bytes;
}

u32 sum(const std::string& bytes) {
  u32 total = 0;
  for (const char c : bytes) total += static_cast<unsigned char>(c);
  return total;
}

TEST(DiscProgram, ReadsItsFilesTheBlockDeviceAndAsynchronouslyAtTheCallsCosts) {
  test_support::TempDir dir;
  const std::string a = pattern(100, 1);
  const std::string big = pattern(300000, 2);
  talvok::disc_writer::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/data/a.bin", a);
  iso.add_file("PSP_GAME/USRDIR/data/big.bin", big);
  const std::string image = iso.build();
  const auto path = test_support::write_image(dir.path() / "disc.iso", image);

  const test_support::RecompiledRun run = test_support::run_booted(
      disc_io_program(),
      [&](kelprun::Runtime& runtime) {
        test_support::install_disc(runtime, path);
      },
      10000000,
      [](kelprun::Runtime&) {
        EXPECT_EQ(talvok::disc_state().counters.opens, 4u);
        EXPECT_EQ(talvok::disc_state().counters.async_reads, 2u);
        EXPECT_EQ(talvok::umd_state().blocked_waits, 2u);
        talvok::close_disc_image();
      });
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);

  const std::vector<u32> expected = {
      // file calls: open, stat (mode, size, year, sector), read, seek, read past the end,
      // close, missing
      3, 4000, 0, 1000, 0x216D, 100, 2006, test_support::record_extent(image, "a.bin;1"), 64, 100, sum(a.substr(0, 64)), 90, 0, 10, 100,
      sum(a.substr(90)), 0, 100, 0x80010002, 6000,
      // block device: open, seek to 16, 16 sectors, "CD001", their sum
      3, 0, 16, 0, 16, 100, 'C', 'D', '0', '0', '1', sum(image.substr(16 * 2048, 16 * 2048)),
      // asynchronous: start, poll, wait, result, sum; short read collected after a UMD wait
      0, 0, 1, 0, 1000, 100000, 0, sum(big.substr(0, 100000)), 0, 0, 0x800201A8, 5000, 0,
      100, 0, 0x8002032A,
      // UMD calls
      0, 0, 0x32, 0, 0, 0x800201A8, 240,
  };
  ASSERT_GE(run.result.size(), expected.size() * 4);
  std::vector<u32> words(expected.size());
  std::memcpy(words.data(), run.result.data(), words.size() * 4);
  EXPECT_EQ(words, expected);
}

}  // namespace
