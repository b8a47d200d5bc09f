// The zqv file requests on the booted kernel over a test disc, with handlers that make the
// drive report no disc for a while and the reads fail a number of times: the waits and
// retries in virtual time, then the right bytes; a missing file; a read of 0 bytes; cancels
// of queued and running requests; a full ring holding its owner back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelprun/hle.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/audio/audio.h"
#include "talvok/io/disc_state.h"
#include "talvok/kernel/virtual_time.h"
#include "zqv_freq_program_program.h"

namespace {

using kelprun::u32;
namespace symbols = recompiled_zqv_freq_program::symbols;

constexpr u32 kNoDisc = 0x01, kIoError = 0x80010005;

std::string stream_bytes() {
  std::string bytes(6000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

struct Faults {
  kelprun::u64 no_disc_until = 0;  // virtual µs
  int failed_reads = 0;
};

struct FreqRun {
  std::vector<u32> words;
  std::string stop;
  int opens = 0, reads = 0;
};

FreqRun run_case(int which, const Faults& faults) {
  test_support::TempDir dir;
  test_support::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/stream.bin", stream_bytes());
  const auto path = test_support::write_image(dir.path() / "disc.iso", iso.build());
  FreqRun out;
  int reads_left = faults.failed_reads;
  const test_support::RecompiledRun r = test_support::run_booted(zqv_freq_program_program(), [&](kelprun::Runtime& runtime) {
    test_support::install_disc(runtime, path);
    talvok::install_audio(runtime);
    runtime.memory.store32(symbols::sym_zqv_freq_case, static_cast<u32>(which));
    const kelprun::HleHandler drive = *runtime.hle_table.find("sceUmdUser", 0x6B4A146C)->handler;
    kelprun::register_hle(runtime, "sceUmdUser", 0x6B4A146C, [drive, faults](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
      if (talvok::virtual_time() < faults.no_disc_until) {
        ctx.v0() = kNoDisc;
        return;
      }
      drive(rt, ctx);
    });
    const kelprun::HleHandler read = *runtime.hle_table.find("IoFileMgrForUser", 0x6A638D83)->handler;
    kelprun::register_hle(runtime, "IoFileMgrForUser", 0x6A638D83, [read, &reads_left, &out](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
      ++out.reads;
      if (reads_left != 0) {
        if (reads_left > 0) --reads_left;
        ctx.v0() = kIoError;
        return;
      }
      read(rt, ctx);
    });
    const kelprun::HleHandler open = *runtime.hle_table.find("IoFileMgrForUser", 0x109F50BC)->handler;
    kelprun::register_hle(runtime, "IoFileMgrForUser", 0x109F50BC, [open, &out](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
      ++out.opens;
      open(rt, ctx);
    });
  }, 20000000, [](kelprun::Runtime&) { talvok::close_disc_image(); });
  out.stop = r.stop_reason;
  out.words.resize(r.result.size() / 4);
  std::memcpy(out.words.data(), r.result.data(), out.words.size() * 4);
  return out;
}

u32 checksum(const std::string& bytes, std::size_t at, std::size_t count) {
  u32 sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum = sum * 31 + static_cast<kelprun::u8>(bytes[at + i]);
  return sum;
}

// Words: time, descriptor, length, time, checksum, close result, end.
TEST(ZqvFileRequests, DiscWaitsAndReadRetriesEndWithTheRightBytes) {
  struct Case {
    Faults faults;
    kelprun::u64 least_us;  // the retries' and waits' virtual time at the least
  } cases[] = {{{0, 0}, 0}, {{0, 2}, 2 * 1010000}, {{400000, 0}, 400000}, {{300000, 1}, 300000 + 1010000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "no disc " << c.faults.no_disc_until << " failed reads " << c.faults.failed_reads);
    const FreqRun r = run_case(0, c.faults);
    ASSERT_GE(r.words.size(), 7u);
    ASSERT_EQ(r.words[6], 0xE0Du) << r.stop;
    EXPECT_GE(static_cast<kelprun::i32>(r.words[1]), 0) << "a descriptor";
    EXPECT_EQ(r.words[2], 6000u) << "the file's length";
    EXPECT_EQ(r.words[4], checksum(stream_bytes(), 100, 1000));
    EXPECT_EQ(r.words[5], 0u);
    EXPECT_GE(r.words[3] - r.words[0], c.least_us);
    EXPECT_LT(r.words[3] - r.words[0], c.least_us + 200000) << "no wait longer than asked";
    EXPECT_EQ(r.reads, 1 + c.faults.failed_reads);
  }
}

TEST(ZqvFileRequests, AMissingFileEndsItsOpenAtOnce) {
  const FreqRun r = run_case(1, {});
  ASSERT_EQ(r.words.at(4), 0xE0Du) << r.stop;
  EXPECT_EQ(r.words[1], 0x80010002u) << "the open's own result as the descriptor";
  EXPECT_EQ(r.words[2], 0u);
  EXPECT_EQ(r.opens, 1) << "not retried";
  EXPECT_LT(r.words[3] - r.words[0], 100000u);
}

TEST(ZqvFileRequests, AReadOfNoBytesCompletes) {
  const FreqRun r = run_case(2, {});
  ASSERT_EQ(r.words.at(2), 0xE0Du) << r.stop;
  EXPECT_EQ(r.words[1], 0x5Au) << "nothing written";
  EXPECT_EQ(r.reads, 0);
}

// Words: busy, time, cancel, time, busy, cancel of nothing, end.
TEST(ZqvFileRequests, ACancelEndsTheRunningAndDropsTheQueued) {
  const FreqRun r = run_case(3, {0, -1});
  ASSERT_EQ(r.words.at(6), 0xE0Du) << r.stop;
  EXPECT_EQ(r.words[0], 1u) << "busy with the failing read";
  EXPECT_EQ(r.words[2], 0u);
  EXPECT_LT(r.words[3] - r.words[1], 150000u) << "the retry wait ends at the cancel";
  EXPECT_EQ(r.words[4], 0u);
  EXPECT_EQ(r.words[5], 0u) << "nothing to cancel returns at once";
}

// A two-entry ring: the worker holds the first open (no disc), the next two fill the ring, the
// fourth waits until the disc comes and the worker takes an entry.
TEST(ZqvFileRequests, AFullRingHoldsItsOwnerBack) {
  const FreqRun r = run_case(4, {500000, 0});
  ASSERT_EQ(r.words.at(8), 0xE0Du) << r.stop;
  EXPECT_LT(r.words[2] - r.words[0], 100000u) << "the first three queue at once";
  EXPECT_GE(r.words[3] - r.words[0], 400000u) << "the fourth waited";
  for (int n = 4; n < 8; ++n) EXPECT_EQ(r.words[n], 1u) << n;
}

}  // namespace
