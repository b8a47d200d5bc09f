// The save dialogs on the booted kernel with the host's savedata utility over a temporary
// memory stick and a test disc with the save pictures: a save's statuses and files, a second
// boot that loads it back with the changed option, and the other kinds and the earlier titles
// on an empty stick.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "game_save_booted_program_program.h"
#include "save_model.h"
#include "save_stick_boot.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/psf/param_sfo.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kEnd = 0xEE;
// The save pictures on the test disc: any bytes do, the host stores them as they are.
const std::string kIcon0 = "ICON0 of the test disc";
const std::string kPic1 = "PIC1 of the test disc, a little longer";

struct BootedRun {
  std::vector<u32> words;
  std::string out;
};

BootedRun boot(const std::filesystem::path& stick, u8 run) {
  test_support::GameDiscSpec spec;
  spec.extra_files = {{"PSP_GAME/USRDIR/data/icon/save/icon0.png", kIcon0},
                      {"PSP_GAME/USRDIR/data/icon/save/pic1.png", kPic1}};
  const std::vector<u8> input = {run};
  const save_test::StickBoot booted =
      save_test::boot_with_stick(game_save_booted_program_program(), stick, spec, input, 200000000);
  BootedRun out;
  out.out = booted.out;
  EXPECT_EQ(booted.run.stop_reason, test_support::kAllThreadsEnded) << out.out;
  out.words.resize(booted.run.result.size() / 4);
  std::memcpy(out.words.data(), booted.run.result.data(), out.words.size() * 4);
  return out;
}

// One dialog's words from `at`: accepted, the statuses, then the kind left and the result.
struct Dialog {
  u32 accepted;
  std::vector<u32> statuses;
  u32 kind, result;
};

Dialog next_dialog(const std::vector<u32>& words, std::size_t& at) {
  Dialog d{words.at(at++), {}, 0, 0};
  while (words.at(at) != kEnd) d.statuses.push_back(words.at(at++));
  ++at;
  d.kind = words.at(at++);
  d.result = words.at(at++);
  return d;
}

std::vector<u8> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SaveBooted, ASaveIsWrittenAndASecondBootLoadsItBack) {
  test_support::TempDir stick;
  const BootedRun saved = boot(stick.path(), 0);
  std::size_t at = 0;
  EXPECT_EQ(saved.words.at(at++), kIcon0.size()) << saved.out;
  EXPECT_EQ(saved.words.at(at++), kPic1.size());
  const Dialog save = next_dialog(saved.words, at);
  EXPECT_EQ(save.accepted, 1u);
  // The shutdown (4) lasts 2 ms of the host's virtual time, less than a frame: a menu that
  // polls once a frame sees the dialog go from finished to none; the host says it passed it.
  EXPECT_EQ(save.statuses, (std::vector<u32>{1, 2, 3, 0})) << saved.out;
  EXPECT_NE(saved.out.find("shutdown start -> status shutdown"), std::string::npos);
  EXPECT_EQ(save.kind, 0u);
  EXPECT_EQ(save.result, 0u);
  EXPECT_EQ(saved.words.at(at), 0u) << "the buffers went back";

  const std::filesystem::path folder = stick.path() / "PSP" / "SAVEDATA" / "QXRV528040000";
  const std::vector<u8> data = file_bytes(folder / "DATA.BIN");
  ASSERT_EQ(data.size(), 147456u);
  std::uint16_t sum = 0;
  const std::vector<u8> image(data.begin(), data.begin() + save_test::kRecordBytes);
  save_test::model_decode(image, sum);
  EXPECT_EQ(sum, data[24] | data[25] << 8) << "an image with its sum";
  EXPECT_TRUE(std::all_of(data.begin() + save_test::kRecordBytes, data.end(), [](u8 b) { return b == 0; }));
  const talvok::SfoMap sfo = talvok::read_param_sfo(folder / "PARAM.SFO");
  EXPECT_EQ(talvok::sfo_string(sfo, "TITLE"), "TALVOK: Quorrin 7");
  EXPECT_EQ(talvok::sfo_string(sfo, "SAVEDATA_TITLE"), "Save Data");
  EXPECT_EQ(talvok::sfo_string(sfo, "SAVEDATA_DIRECTORY"), "QXRV528040000");
  EXPECT_EQ(talvok::sfo_string(sfo, "SAVEDATA_DETAIL").size(), 203u);
  const std::vector<u8> icon0 = file_bytes(folder / "ICON0.PNG"), pic1 = file_bytes(folder / "PIC1.PNG");
  EXPECT_EQ(std::string(icon0.begin(), icon0.end()), kIcon0);
  EXPECT_EQ(std::string(pic1.begin(), pic1.end()), kPic1);

  const BootedRun loaded = boot(stick.path(), 1);
  at = 0;
  const Dialog load = next_dialog(loaded.words, at);
  EXPECT_EQ(load.statuses, (std::vector<u32>{1, 2, 3, 0})) << loaded.out;
  EXPECT_EQ(load.result, 0u) << loaded.out;
  EXPECT_EQ(loaded.words.at(at++), 0u) << "a new record has no stamp";
  EXPECT_EQ(loaded.words.at(at++), 1u);
  EXPECT_EQ(loaded.words.at(at++), 77u) << "the first run's option is back";
  EXPECT_EQ(loaded.words.at(at++), 1u) << "the same save";
  // The savedata key is no text of any log line.
  EXPECT_EQ(loaded.out.find("c767eaeb"), std::string::npos);
  EXPECT_EQ(loaded.out.find("C767EAEB"), std::string::npos);
}

TEST(SaveBooted, TheOtherKindsAndTheEarlierTitlesOnAnEmptyStick) {
  test_support::TempDir stick;
  const BootedRun r = boot(stick.path(), 2);
  std::size_t at = 0;
  struct Expected {
    int kind;
    u32 result;
  };
  // An autosave writes "0000", which the autoload and the list load read back; the list save
  // writes "0000" too and the list delete deletes nothing.
  const Expected expected[] = {{4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 1}, {10, 0}, {11, 0}};
  for (const Expected& e : expected) {
    const Dialog d = next_dialog(r.words, at);
    EXPECT_EQ(d.accepted, 1u) << e.kind;
    EXPECT_EQ(d.kind, 0u) << e.kind;
    EXPECT_EQ(d.result, e.result) << e.kind << "\n" << r.out;
  }
  const char* const titles[] = {"QXRV41730", "QXRV58216", "QXRV63047", "QXRV36921",
                                "QXRV27594", "QXRV85163", "QXRV41730"};
  std::size_t line = 0;
  for (const char* title : titles) {
    const Dialog d = next_dialog(r.words, at);
    EXPECT_EQ(d.result, 43u) << title << ": no such save";
    line = r.out.find(std::string("game=\"") + title, line);
    EXPECT_NE(line, std::string::npos) << title << " in turn";
  }
  EXPECT_EQ(r.words.at(at), 0u) << "the buffers went back";
}

// A try that ends otherwise than "no such save", "broken" or success sends the earlier titles
// back to the first: here a save the stick cannot take (a file where its folder goes).
TEST(SaveBooted, AfterAFailedSaveTheEarlierTitlesStartAgain) {
  test_support::TempDir stick;
  const std::filesystem::path saves = stick.path() / "PSP" / "SAVEDATA";
  std::filesystem::create_directories(saves);
  std::ofstream(saves / "QXRV528040000") << "in the way";
  const BootedRun r = boot(stick.path(), 3);
  std::size_t at = 0;
  EXPECT_EQ(next_dialog(r.words, at).result, 43u) << "the first earlier title: no such save";
  EXPECT_EQ(next_dialog(r.words, at).result, 39u) << "the save could not be written\n" << r.out;
  EXPECT_EQ(next_dialog(r.words, at).result, 43u);
  const std::string first = "game=\"QXRV41730";
  const std::size_t once = r.out.find(first);
  ASSERT_NE(once, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(first, once + first.size()), std::string::npos) << "the first title again";
  EXPECT_EQ(r.out.find("game=\"QXRV58216"), std::string::npos) << "not the second";
  EXPECT_EQ(r.words.at(at), 0u) << "the buffers went back";
}

}  // namespace
