// The file layer, packs, pack reader and file data bank (files_program.cpp) recompiled and
// run on the booted kernel, over pack images the test writes into guest memory or onto a
// disc with its sector.lst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_files_program_program.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/sector_list.h"
#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/asset_writer/keyframe_writer.h"
#include "talvok/asset_writer/motion_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/memstick.h"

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

FilesRun run_case(u32 files_case, const std::vector<Image>& images, const std::string& disc = {},
                  const std::filesystem::path& memstick = {}) {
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
          test_support::install_disc(runtime, path);
          talvok::set_memstick_root(memstick);
          runtime.memory.store32(symbols::sym_files_case, files_case);
          runtime.memory.copy_in(symbols::sym_files_input,
                                 {reinterpret_cast<const kelprun::u8*>(input.data()), input.size() * 4});
        },
        50000000, [](kelprun::Runtime&) { talvok::close_disc_image(); });
  } catch (const std::exception& error) {
    out.run.stop_reason = error.what();  // a fatal stop
    talvok::close_disc_image();
  }
  talvok::set_memstick_root({});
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

std::string pack(const std::vector<FpkMember>& members) {
  return talvok::disc_writer::write_fpk(members);
}

const std::vector<FpkMember> kSysMembers = {{"shared.bin", member_bytes(96, 6)}};
const std::vector<FpkMember> kCommonMembers = {{"shared.bin", member_bytes(64, 7)},
                                               {"only_in_second.bin", member_bytes(160, 8)}};
const std::string kLoose = member_bytes(50, 9);

// A disc with its sector.lst naming the packs listed.
std::string packs_disc(const std::string& sys, const std::vector<std::string>& listed) {
  IsoWriter iso;
  iso.add_file(kData + "fpack/cmn/sys.fpk", sys);
  iso.add_file(kData + "fpack/cmn/0000.fpk", pack(kCommonMembers));
  iso.add_file(kData + "loose.txt", kLoose);
  iso.add_file(kData + "ten.bin", member_bytes(10, 10));
  std::vector<std::string> paths;
  for (const std::string& name : listed) paths.push_back(kData + name);
  return iso.build_with_sector_list(paths);
}

const std::vector<std::string> kBothPacks = {"fpack/cmn/sys.fpk", "fpack/cmn/0000.fpk"};

TEST(GameFiles, FileLoadsSizeByModeAndSourceThreeLoadsOnlyFromPacksAndTheBank) {
  const FilesRun r = run_case(3, {two_packs()[0]}, packs_disc(pack(kSysMembers), {}));
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const std::vector<u32> expected = {
      1, 272, 12,  // a 10-byte file with flag 0x10 and 256 extra: a 268-byte block, size 12
      0, 1, 1, 1,  // a banked pack's read is finished at once and copies nothing
      1, 1, 96, 1, 1,  // source 3: FileLoad gives null, the packs still answer the others
      1, 1,            // a read in state 2 or 1 refuses a new one
      kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

TEST(GameFiles, PacksAreReadFromTheirSectorsCheckedBankedAndOpened) {
  const std::string sys = pack(kSysMembers);
  const std::string common = pack(kCommonMembers);
  const FilesRun r = run_case(4, {}, packs_disc(sys, kBothPacks));
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const u32 sectors = static_cast<u32>((sys.size() + 2047) / 2048);
  const std::vector<u32> expected = {
      2, 0,                                 // two listed packs
      1, sectors, static_cast<u32>(sys.size()), 2, 1,
      2, 0,                                 // both banked; no read under way
      96, sum(member_bytes(96, 6)),         // the first pack's member wins
      160, sum(member_bytes(160, 8)),
      50, sum(kLoose), 50,                  // a loose file from the disc
      0, 0, 0,                              // a missing one
      1, static_cast<u32>(common.size()),   // the sector list by exact path
      0, kNone, kNone,
      kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
  EXPECT_EQ(r.printed.find("[game]"), std::string::npos) << r.printed;
}

// A pack whose first member does not expand (its unpacked size one more than its stream).
std::string broken_member_pack() {
  std::string bytes = pack({{"broken.bin", member_bytes(256, 11)}});
  talvok::write_le32({reinterpret_cast<kelprun::u8*>(bytes.data()), bytes.size()}, 16 + 44,
                     257);
  return bytes;
}

std::string bad_checksum_pack() {
  std::string bytes = pack(kSysMembers);
  bytes[0] = static_cast<char>(bytes[0] + 1);
  return bytes;
}

std::string too_many_entries_pack() {
  std::vector<FpkMember> members;
  for (int i = 0; i < 769; ++i) members.push_back({"m" + std::to_string(i), "x", false});
  return pack(members);
}

std::string sector_list_disc(const std::string& list) {
  IsoWriter iso;
  iso.add_file(kData + "fpack/sector.lst", list);
  return iso.build();
}

TEST(GameFiles, BrokenDiscsStopTheModuleWithTheirLine) {
  struct Fault {
    const char* what;
    std::string disc;
    const char* line;
  };
  const std::vector<Fault> faults = {
      {"bad checksum", packs_disc(bad_checksum_pack(), kBothPacks), "pack fpack/cmn/sys.fpk: bad checksum"},
      {"more than 768 members", packs_disc(too_many_entries_pack(), kBothPacks), "pack fpack/cmn/sys.fpk: bad checksum"},
      {"unlisted pack", packs_disc(pack(kSysMembers), {"fpack/cmn/0000.fpk"}), "pack fpack/cmn/sys.fpk: not in sector.lst"},
      {"short sector.lst", sector_list_disc(std::string(11, '\0')), "sector.lst: 11 bytes"},
      {"unterminated path", sector_list_disc(std::string(12, '\0') + std::string(136, 'z')),
       "sector.lst: entry 0 has no terminated path"},
      {"broken member", packs_disc(broken_member_pack(), kBothPacks), "pack fpack/cmn/sys.fpk: member broken.bin does not expand"},
  };
  for (const Fault& f : faults) {
    const FilesRun r = run_case(5, {}, f.disc);
    EXPECT_NE(r.run.stop_reason.find("outside PSP RAM"), std::string::npos)
        << f.what << ": " << r.run.stop_reason;
    EXPECT_NE(r.printed.find(std::string("[guest printf] [game] ") + f.line), std::string::npos)
        << f.what << ": " << r.printed;
  }
}

std::string sector_list_image(std::size_t extra) {
  std::string bytes = talvok::disc_writer::write_sector_list(
      {{"disc0:/PSP_GAME/USRDIR/data/fpack/a.fpk", 20, 100},
       {"disc0:/PSP_GAME/USRDIR/data/fpack/b.fpk", 30, 4097}});
  return bytes + std::string(extra, '\0');
}

TEST(GameFiles, SectorListsHoldTheirWholeEntries) {
  const FilesRun r = run_case(6, {{"disc0:/PSP_GAME/USRDIR/data/fpack/b.fpk", sector_list_image(0)},
                                  {"disc0:/PSP_GAME/USRDIR/data/fpack/b.fpk", sector_list_image(135)},
                                  {"disc0:/PSP_GAME/USRDIR/data/fpack/a.fpk", sector_list_image(136)},
                                  {"disc0:/PSP_GAME/USRDIR/data/fpack/b", sector_list_image(0)}});
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const std::vector<u32> expected = {2, 1, 30, 2, 1, 30, 3, 1, 20, 2, 0, kNone, kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

void with_word_in(std::string& bytes, std::size_t at, u32 value) {
  talvok::write_le32({reinterpret_cast<kelprun::u8*>(bytes.data()), bytes.size()}, at, value);
}

std::string with_word(std::string bytes, std::size_t at, u32 value) {
  talvok::write_le32({reinterpret_cast<kelprun::u8*>(bytes.data()), bytes.size()}, at, value);
  return bytes;
}

TEST(GameFiles, TheChecksumRefusesPacksThatDoNotFitTheirImage) {
  const std::string good = pack(kCommonMembers);
  const u32 data_end = static_cast<u32>(good.size());
  const std::vector<Image> images = {
      {"good", good},
      {"total size not the image's", with_word(good, 12, data_end - 16)},
      {"checksum word 0x10000", with_word(good, 0, 0x10000)},
      {"769 entries", with_word(good, 4, 769)},
      {"directory past the end", with_word(good, 4, data_end / 48 + 1)},
      {"member past the end", with_word(good, 16 + 40, data_end)},
      {"directory before the header's end", with_word(good, 8, 8)},
      {"directory not right after the header", with_word(good, 8, 32)},
  };
  const FilesRun r = run_case(7, images);
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  std::string error;
  const std::vector<u32> expected = {talvok::fpk_data_sum(
                                         {reinterpret_cast<const kelprun::u8*>(good.data()), good.size()}, 2),
                                     kNone, kNone, kNone, kNone, kNone, kNone, kNone, kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

std::string par_chunk(const std::string& name, u32 size, const std::string& data) {
  std::string chunk(16, '\0');
  with_word_in(chunk, 4, size);
  chunk.replace(8, std::min<std::size_t>(name.size(), 8), name.substr(0, 8));
  std::string padded = data;
  padded.resize((data.size() + 15) / 16 * 16, '\0');
  return chunk + padded;
}

std::string as_member(const std::vector<kelprun::u8>& file) { return {file.begin(), file.end()}; }

TEST(GameFiles, ResourcesAreTypedCachedAndReleased) {
  namespace aw = talvok::asset_writer;
  const aw::MotBankSpec one_motion{0, 0, {aw::MotMotionSpec{true, 0.0f, 1.0f, {aw::MotTrackSpec{0x2, 0, {0.0f}, {{{1, 1, 1, 0}}}}}}}};
  std::string broken_bank = as_member(aw::write_mot(one_motion));
  broken_bank[11] = 0x7F;  // the table's offset past the file
  const std::vector<FpkMember> members = {
      {"chr/a.seq", member_bytes(64, 12)}, {"d.psp.bpo", member_bytes(32, 13)}, {"c.fan", member_bytes(48, 19)},
      {"e.PS2.PSP.amo", member_bytes(32, 14)}, {"f.pbd", member_bytes(100, 15)},
      {"g.pef", member_bytes(32, 16)}, {"g.xyz", member_bytes(32, 17)},
      {"h.col", member_bytes(32, 18)},
      // The last 31 characters of "0123456789/resources/with_a_long_name.tuv".
      {"/resources/with_a_long_name.tuv", as_member(aw::write_tuv(aw::ComponentFileSpec{true, 0, {{{}}}}))},
      {"chr/b.mot", as_member(aw::write_mot(one_motion))}, {"chr/c.mot", broken_bank}};
  std::string found(16, '\0');
  with_word_in(found, 0, 2);
  found += par_chunk("ptl_0001", 20, std::string(20, 'p')) + par_chunk("a_txg", 8, "texgroup");
  std::string overlong(16, '\0');
  with_word_in(overlong, 0, 2);
  overlong += par_chunk("ptl", 0x7FFFFFFF, "x") + par_chunk("ref", 4, "refs");
  const FilesRun r = run_case(8, {{"fpack/res.fpk", pack(members)}, {"txg", found},
                                  {"ref", overlong}});
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const std::vector<u32> expected = {
      0x40, 1, 64, 1, 1, 1,       // a script typed by its name, sized, cached, and a fresh copy
      0x2000, 32, 0x4000, 32,     // "psp." and "ps2." are skipped before the type; sized
      0x1000, 64,                 // a face animation, sized as read (48 bytes in 64-byte steps)
      0x10000, 128,               // a sized type keeps the file's size
      0x20000,                    // "pef" names take 0x20000
      kNoEntry,                   // no type
      kNoEntry, 0x10, 1, kNoEntry, 0,  // motion banks: missing, converted, refused and given back
      kNoEntry,                   // a missing file
      0x800,                      // "h" asked as a collision mesh is "h.col"
      0x200, 1,                   // names compare over their last 31 characters
      10, 1, 1, 1,                // count; the override; list order
      0, 0xFFF08000,              // default flags keep only their bits
      0, 1, 2,                    // releases by data need a type bit; by name
      1, 1, 6, 0, 0,              // by group, by type with an exclusion, all; the heap is back
      80, 0,                      // the second chunk's data; a size past the image
      kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

// Two bones and a part with a mesh of one draw.
std::string small_model() {
  namespace aw = talvok::asset_writer;
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "root";
  root.draw_parts = {0};
  aw::GmoBoneSpec child;
  child.name = "child";
  child.parent = 0;
  m.bones = {root, child};
  aw::GmoPartSpec part;
  part.name = "body";
  part.arrays = {{0x0C000000u | 0x11C, std::vector<kelprun::u8>(36, 3)}};
  aw::GmoMeshSpec mesh;
  mesh.draws = {{aw::kGmoDrawArrays, 0, 3, 3, 1, {}}};
  part.meshes = {mesh};
  m.parts = {part};
  const std::vector<kelprun::u8> file = aw::write_gmo_model(m);
  return {file.begin(), file.end()};
}

TEST(GameFiles, ModelsLoadAtTheHeapTopAndEveryLaterRequestIsACopy) {
  const std::string model = small_model();
  const std::vector<FpkMember> members = {
      {"chr/body.psp.gmo", model}, {"chr/arm.gmo", model}, {"stg/floor.psp.gmo", model},
      {"bad.psp.gmo", member_bytes(64, 20)}};
  const FilesRun r = run_case(13, {{"fpack/res.fpk", pack(members)}});
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const std::vector<u32> expected = {
      0x1, static_cast<u32>((model.size() + 31) / 32 * 32), 1,  // typed by its name, its stored size, on top
      0xFCFF, 0xFF, kNone, 2,                  // the start-up state, no motion, both bones
      0x1000001, 1, 1, 1, 1,                   // a copy: its own entry and bones, shared parts
      0x1, 0x1000001, 1,                       // asked by type: loaded, then a copy
      0x1, 0xFCFE, 0xFE,                       // "stg" drops bit 0 of both words
      kNoEntry, 0,                             // not a model: no entry, the file given back
      5,                                       // three models, two copies
      3, 1,                                    // the models first, the copies stand alone
      2, 0,                                    // then the copies; the heap is back
      kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

TEST(GameFiles, ADiscWithoutTheFontModuleStopsAfterThreeTries) {
  IsoWriter iso;
  const std::string disc = iso.build_with_sector_list({});
  const FilesRun r = run_case(9, {}, disc);
  EXPECT_NE(r.run.stop_reason.find("outside PSP RAM"), std::string::npos) << r.run.stop_reason;
  EXPECT_NE(r.printed.find("[guest printf] [game] module "
                           "disc0:/PSP_GAME/USRDIR/data/module/libfont.prx: not loaded"),
            std::string::npos)
      << r.printed;
}

TEST(GameFiles, FileHandlesReadDiscFilesAndRefuseOtherDevices) {
  const FilesRun r = run_case(11, {}, packs_disc(pack(kSysMembers), kBothPacks));
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const u32 head = sum(kLoose.substr(0, 16));
  const u32 next = sum(kLoose.substr(16, 16));
  const std::vector<u32> expected = {
      1, 1, kNone,     // disc0: and ms0: handles; no umd0: handle
      kNone, kNone,    // umd0: and ms0: paths do not open
      1, 1,            // a missing disc0: file opens with a negative descriptor
      1, 16, head,     // read with callbacks
      0, 16, head,     // back to the start, read without them
      0, 0, 16, next,  // an asynchronous read and its wait
      0, kNone, 1, kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
}

TEST(GameFiles, DiscCallsEndAtFinalErrorsAndRetryOthersUntilTheThird) {
  const FilesRun r = run_case(12, {}, packs_disc(pack(kSysMembers), {}));
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  const std::vector<u32> expected = {
      50, 0,          // the size of a disc file
      0, 0,           // a missing one is 0 at once
      1, 0,           // an open
      0x80010002, 0,  // a missing file is final at once
      0x8001B004, 2,  // another error is tried three times, a second apart
      kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words);
  const std::string failed = "[guest printf] [game] disc open failed: 0x8001B004";
  const std::size_t at = r.printed.find(failed);
  EXPECT_NE(at, std::string::npos) << r.printed;
  EXPECT_EQ(r.printed.find(failed, at + 1), std::string::npos) << r.printed;
}

// The installed copy in the memory-stick folder: a good pack opens (its name upper-cased), a
// missing one or one with a bad checksum turns the installed flag to -2, and without the
// folder it turns to -1; no read goes to the disc.
TEST(GameFiles, InstalledCopiesAreReadOnceAndAFailureTurnsTheFlag) {
  const std::string good = pack({{"story.bin", member_bytes(96, 3)}});
  std::string bad = good;
  bad.back() = static_cast<char>(bad.back() + 1);
  test_support::TempDir stick;
  const std::filesystem::path folder = stick.path() / "PSP" / "SAVEDATA" / "QXRV52804QRN7";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "02011000.FPK", std::ios::binary) << good;
  std::ofstream(folder / "02011002.FPK", std::ios::binary) << bad;
  const std::vector<Image> names = {{"02011000.FPK", ""}, {"02011000.fpk", ""}, {"02011002.FPK", ""},
                                    {"02011003.FPK", ""}};
  const std::string disc = packs_disc(pack(kSysMembers), kBothPacks);
  const u32 size = static_cast<u32>(good.size());
  const FilesRun r = run_case(14, names, disc, stick.path());
  const std::vector<u32> expected = {2, 1,                      // the folder is there; how 2 says nothing
                                     1, 1, size, 96,            // the copy, checked and opened
                                     1, 1, size, 96,            // the same, its name upper-cased
                                     0xFFFFFFFFu, 0xFFFFFFFEu, 0, 0xDEAD,  // bad checksum: -2
                                     0xFFFFFFFFu, 0xFFFFFFFEu, 0, 0xDEAD,  // missing: -2
                                     kEnd};
  EXPECT_EQ(r.words, expected) << words_text(r.words) << r.printed;
  std::filesystem::remove_all(stick.path() / "PSP");
  const FilesRun none = run_case(14, {{"02011000.FPK", ""}}, disc, stick.path());
  EXPECT_EQ(none.words, (std::vector<u32>{0, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xDEAD, kEnd}))
      << words_text(none.words) << none.printed;
}

}  // namespace
