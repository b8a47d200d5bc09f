// The file layer, packs, pack reader and file data bank (files_program.cpp) recompiled and
// run on the booted kernel, over pack images the test writes into guest memory or onto a
// disc with its sector.lst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game_files_program_program.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/io/umd.h"

namespace {

using kelprun::u32;
using talvok::disc_writer::FpkMember;
using talvok::disc_writer::IsoWriter;
namespace symbols = recompiled_game_files_program::symbols;

constexpr u32 kEnd = 0xF00000FFu;
constexpr u32 kNone = 0xFFFFFFFFu;
constexpr u32 kNoEntry = 0xDEAD;
const std::string kData = "PSP_GAME/USRDIR/data/";

struct Image {
  std::string name;
  std::string bytes;
};

struct FilesRun {
  test_support::RecompiledRun run;
  std::vector<u32> words;
  std::string printed;
};

// Script-like member bytes of the given size (a multiple of 32 keeps the sums exact).
std::string member_bytes(std::size_t size, unsigned seed) {
  std::string out;
  while (out.size() < size) out += "call r" + std::to_string(seed * 7 + out.size() % 13) + "; ";
  out.resize(size);
  return out;
}

u32 sum(const std::string& bytes) {
  u32 total = 0;
  for (const char c : bytes) total += static_cast<unsigned char>(c);
  return total;
}

std::string words_text(const std::vector<u32>& words) {
  std::string text;
  for (const u32 w : words) text += std::to_string(w) + " ";
  return text;
}

FilesRun run_case(u32 files_case, const std::vector<Image>& images, const std::string& disc = {}) {
  std::vector<u32> input = {static_cast<u32>(images.size())};
  for (const Image& image : images) {
    input.push_back(static_cast<u32>(image.bytes.size()));
    const std::size_t at = input.size();
    input.resize(at + 16 + (image.bytes.size() + 3) / 4);
    std::memcpy(&input[at], image.name.c_str(), std::min<std::size_t>(image.name.size(), 63));
    std::memcpy(&input[at + 16], image.bytes.data(), image.bytes.size());
  }
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso",
                                              disc.empty() ? IsoWriter().build() : disc);
  testing::internal::CaptureStderr();
  FilesRun out;
  try {
    out.run = test_support::run_booted(
        game_files_program_program(),
        [&](kelprun::Runtime& runtime) {
          runtime.set_disc_image_path(path);
          talvok::install_umd(runtime);
          talvok::install_io(runtime);
          runtime.memory.store32(symbols::sym_files_case, files_case);
          runtime.memory.copy_in(symbols::sym_files_input,
                                 {reinterpret_cast<const kelprun::u8*>(input.data()), input.size() * 4});
        },
        50000000, [](kelprun::Runtime&) { talvok::close_disc_image(); });
  } catch (const std::exception& error) {
    out.run.stop_reason = error.what();  // a fatal stop
    talvok::close_disc_image();
  }
  out.printed = testing::internal::GetCapturedStderr();
  out.words.resize(out.run.result.size() / 4);
  if (!out.words.empty()) std::memcpy(out.words.data(), out.run.result.data(), out.words.size() * 4);
  // The buffer is longer than what the program wrote: keep the words up to its end mark.
  const auto end = std::find(out.words.begin(), out.words.end(), kEnd);
  if (end != out.words.end()) out.words.erase(end + 1, out.words.end());
  return out;
}

TEST(GameFiles, TheBankCopiesFindsReleasesCompactsAndQueues) {
  const FilesRun r = run_case(1, {});
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const std::vector<u32> expected = {
      128, 128, 128, 0,  // a 100-byte image takes 128; names compare over the last 31
      8, 0,              // reads at an offset stop at the entry's end
      64, 96, 1,         // two more, the first released
      160, 0, 64, 0,     // compaction moves both down in order with their bytes
      64, 0,             // a banked path gives its size and queues nothing
      kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
      kNone, kNone, kNone, kNone, kNone,  // 17 asked, the 17th not queued
      16, 16, 8, 0, 2,
      63,                       // a bank of 64 takes 63
      kNoEntry, 0x80000 - 32,   // a copy that would fill the area exactly is refused
      32, kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

const std::string kLong31 = "abcdefghij/member_long_name.dat";
const std::string kLong35 = "0123456789/another_long_member.bin1";

std::vector<Image> two_packs() {
  const std::vector<FpkMember> one = {{"shared.bin", member_bytes(96, 1)},
                                      {kLong31, member_bytes(32, 2), false}};
  const std::vector<FpkMember> two = {{"shared.bin", member_bytes(64, 3)},
                                      {"two_only.bin", member_bytes(128, 4)},
                                      {kLong35, member_bytes(32, 5)}};
  return {{"fpack/one.fpk", talvok::disc_writer::write_fpk(one)},
          {"fpack/two.fpk", talvok::disc_writer::write_fpk(two)}};
}

TEST(GameFiles, PacksOpenFromTheBankAndAreSearchedLowestSlotFirst) {
  const FilesRun r = run_case(2, two_packs());
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const u32 one_shared = sum(member_bytes(96, 1));
  const u32 two_shared = sum(member_bytes(64, 3));
  const u32 long31 = sum(member_bytes(32, 2));
  const std::vector<u32> expected = {
      kNone, 1, 2, 2,              // not in the bank: -1; two opens
      96, one_shared,              // the lower slot wins
      32, long31, 32, long31,      // a 40-character path finds the 31-character member
      0, 0,                        // a 35-character name is never found
      0, 0,                        // missing
      128,                         // sizes are rounded up to 32
      1,                           // closing slot 1 twice leaves slot 2 alone
      64, two_shared,              //
      3, 2,                        // the next open goes above the highest used slot
      64, two_shared,              // and slot 2 still answers first
      2, 0,                        // close 0 changes nothing; -1 closes all
      0, 0,                        // nothing open, not on the disc
      0,                           // every block the packs took is back
      kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

}  // namespace
