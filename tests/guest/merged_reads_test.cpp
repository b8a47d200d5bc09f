// The pack-loading program (merged_reads.c) on the booted kernel, over a disc whose packs the
// data merge patches, changes a picture in, replaces and adds to; then with the merge off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "kelprun/runtime.h"
#include "merged_reads_program.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/merge/merge_config.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using talvok::disc_writer::picture_record;
using talvok::disc_writer::write_fpk;
using talvok::disc_writer::write_picture_set;

// Four bytes for each value, lowest first, since char(v) keeps just the low byte of each shift:
// 0x5EED becomes ED 5E 00 00.
std::string le_words(std::initializer_list<u32> values) {
  std::string out;
  for (u32 v : values) out += std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  return out;
}

// Adds the bytes as 0 to 255, as the guest's byte_sum does. Without the cast, bytes above 0x7F
// would count as negative where char is signed, and the totals would differ.
u32 sum(const std::string& bytes) {
  u32 total = 0;
  for (const char c : bytes) total += static_cast<unsigned char>(c);
  return total;
}
u32 sum(const std::vector<u8>& bytes) { return sum(std::string(bytes.begin(), bytes.end())); }

// The entry starts with the words 1, 2, 3, 4, so the word at byte offset 4 is 2: the one the
// configuration's patch line turns into 0x22.
const std::string kPackA = write_fpk({{"s.seq", le_words({1, 2, 3, 4}) + std::string(3000, 's'), true}});
const std::string kPackB = write_fpk({{"m.ttd", write_picture_set({picture_record("one", "old picture")}), true}});
const std::string kPackC = write_fpk({{"c.bin", "the disc's", true}});
const std::string kFileC = write_fpk({{"c.bin", "the merge's own file", true}});
const std::string kFileD = write_fpk({{"d.bin", "a pack the disc lacks", true}});
// The same entry and picture names as in kPackB, but 14 bytes of data where the disc's picture has
// 11, so the swap changes a length too.
const std::string kSource = write_fpk({{"m.ttd", write_picture_set({picture_record("one", "a new picture!")}), true}});

// What one run leaves for the tests to compare: the guest's result words, and the image so that a
// pack can be cut out of it by sector.
struct Served {
  std::vector<u32> words;
  std::vector<std::vector<u8>> merged;  // the merge's packs, in its order
  std::string image;
};

// Builds the disc, runs the guest on it and gathers its results. The configuration and its source
// packs are written in both cases, so the TALVOK_MERGE variable is the one thing that differs
// between the two tests.
Served run_packs(bool merge_on) {
  test_support::TempDir dir;
  talvok::disc_writer::IsoWriter iso;
  const std::vector<std::string> listed = {"PSP_GAME/USRDIR/data/fpack/a/0000.fpk", "PSP_GAME/USRDIR/data/fpack/b/0000.fpk",
                                           "PSP_GAME/USRDIR/data/fpack/c/0000.fpk"};
  iso.add_file(listed[0], kPackA);
  iso.add_file(listed[1], kPackB);
  iso.add_file(listed[2], kPackC);
  Served served;
  // The order of `listed` matters: the guest reports the packs in the list's order, and the tests
  // match report k with pack k.
  served.image = iso.build_with_sector_list(listed);
  const auto path = test_support::write_image(dir.path() / "disc.iso", served.image);
  dir.write_file("c.fpk", kFileC);
  dir.write_file("d.fpk", kFileD);
  dir.write_file("src.fpk", kSource);
  const auto config = dir.write_file("talvok-merge.cfg",
                                     "memory 0x08E00000 0 0x5EED\n"
                                     "patch fpack/a/0000.fpk s.seq 4 2 0x22\n"
                                     "picture fpack/b/0000.fpk m.ttd one src.fpk m.ttd\n"
                                     "overlay fpack/c/0000.fpk c.fpk\n"
                                     "add disc0:/PSP_GAME/USRDIR/data/fpack/d/0000.fpk d.fpk\n");
  // Unset rather than left alone when the merge is on, so that a value inherited from the caller's
  // environment cannot turn it off.
  if (merge_on) unsetenv("TALVOK_MERGE"); else setenv("TALVOK_MERGE", "0", 1);
  const test_support::RecompiledRun run = test_support::run_booted(
      merged_reads_program(),
      [&](kelprun::Runtime& runtime) {
        talvok::set_merge_config_path(config);
        test_support::install_disc(runtime, path);
      },
      10000000,
      [&](kelprun::Runtime&) {
        // The packs must be copied here, before the configuration that holds them is replaced
        // below.
        for (const talvok::MergePack& pack : talvok::merge_config().packs) served.merged.push_back(pack.bytes);
        talvok::close_disc_image();
        // The configuration outlives the run, so an empty one is put back for the next test in
        // this process.
        talvok::merge_config() = talvok::MergeConfig{};
      });
  unsetenv("TALVOK_MERGE");
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  // The guest's results are 32-bit words; copying them as raw bytes relies on a little-endian
  // host.
  served.words.resize(run.result.size() / 4);
  std::memcpy(served.words.data(), run.result.data(), served.words.size() * 4);
  return served;
}

TEST(MergedReadsProgram, TheGameLoadsTheMergesPacksThroughSectorList) {
  const Served served = run_packs(true);
  const std::vector<u32>& w = served.words;
  // Before and after the first open, the stat size grown by one added entry, the whole read.
  const u32 size = 12 + 136 * 4;
  // Eight leading words and five for each of four packs, 28 in all; checked first because the code
  // below indexes that far.
  ASSERT_GE(w.size(), 8u + 4 * 5);
  // In the guest's order: the memory word before the open, the status result, the size 556, the
  // memory word after the open, the two asynchronous calls' results, the bytes read, and (556 -
  // 12) / 136 = 4 entries.
  EXPECT_EQ(std::vector<u32>(w.begin(), w.begin() + 8), (std::vector<u32>{0, 0, size, 0x5EED, 0, 0, size, 4}));
  // The four packs of the configuration, then the title menu's built-in one (not on this disc).
  ASSERT_EQ(served.merged.size(), 5u);
  EXPECT_TRUE(served.merged[4].empty());
  for (u32 k = 0; k < 4; ++k) {
    // Five words for each pack: sector, byte size, sectors read, the game's checks, byte sum.
    const u32* entry = w.data() + 8 + 5 * k;
    const std::vector<u8>& bytes = served.merged[k];
    // Merged packs get sector numbers from 0x400000 up, 0x10000 apart, so the fourth is at
    // 0x430000. The other test expects the disc's own packs below that range.
    EXPECT_EQ(entry[0], 0x400000u + k * 0x10000) << k;
    EXPECT_EQ(entry[1], bytes.size()) << k;
    EXPECT_EQ(entry[2], (bytes.size() + 2047) / 2048) << k;
    EXPECT_EQ(entry[3], 1u) << "the game refuses pack " << k;
    EXPECT_EQ(entry[4], sum(bytes)) << k;
  }
  std::string message;
  EXPECT_EQ(talvok::read_le32(*talvok::pack_entry(served.merged[0], "s.seq", message), 4), 0x22u);
  // Compared as a whole set, so the records around the new picture data must be right as well, not
  // just its bytes.
  const auto pictures = talvok::pack_entry(served.merged[1], "m.ttd", message);
  EXPECT_EQ(std::string(pictures->begin(), pictures->end()), write_picture_set({picture_record("one", "a new picture!")}));
  EXPECT_EQ(served.merged[2], std::vector<u8>(kFileC.begin(), kFileC.end()));
  EXPECT_EQ(served.merged[3], std::vector<u8>(kFileD.begin(), kFileD.end()));
}

TEST(MergedReadsProgram, WithTheMergeOffTheGameReadsTheDisc) {
  const Served served = run_packs(false);
  const std::vector<u32>& w = served.words;
  const u32 size = 12 + 136 * 3;
  ASSERT_GE(w.size(), 8u + 3 * 5);
  // Three entries make 420 bytes, and the memory word is still 0 after the open because the
  // configuration's memory line was not applied.
  EXPECT_EQ(std::vector<u32>(w.begin(), w.begin() + 8), (std::vector<u32>{0, 0, size, 0, 0, 0, size, 3}));
  const std::string* disc[] = {&kPackA, &kPackB, &kPackC};
  for (u32 k = 0; k < 3; ++k) {
    const u32* entry = w.data() + 8 + 5 * k;
    EXPECT_LT(entry[0], 0x400000u);
    // The sector is widened before it is multiplied, since a byte offset can pass 32 bits: sector
    // 0x200000 is already 4 GiB in.
    EXPECT_EQ(served.image.substr(std::size_t{entry[0]} * 2048, entry[1]), *disc[k]) << k;
    EXPECT_EQ(entry[3], 1u);
    EXPECT_EQ(entry[4], sum(*disc[k]));
  }
}

}  // namespace
