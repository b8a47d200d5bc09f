#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgm_test_files.h"
#include "kelprun/runtime.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/bgm_replacement.h"

namespace talvok::testing {

// A fresh jukebox over a pack folder in a temporary folder, the environment switches unset,
// a fixed seed and empty hooks.
class JukeboxTest : public ::testing::Test {
 protected:
  JukeboxTest();
  ~JukeboxTest() override;

  std::filesystem::path packs() const { return dir_.path() / "packs"; }
  // A tone track in the pack folder; its whole-file decode is kept by name.
  void add_track(const std::string& pack_and_file, kelprun::i64 frames = 20000, double tone_hz = 440);
  void add_file(const std::string& name, const std::string& bytes) { dir_.write_file("packs/" + name, bytes); }
  const std::vector<kelprun::i16>& decoded(const std::string& pack_and_file) { return decoded_.at(pack_and_file); }
  // start_bgm_packs with TALVOK_BGM_DIR at the pack folder; what it printed.
  std::string start(const std::string& pack = "");
  // A request for the game track `id`, looping unless told otherwise.
  void request(const std::string& id, bool loops = true);
  // One music input of `frames` frames at `address` with constant game music `level`.
  const std::vector<kelprun::i32>& mix(kelprun::u32 address, kelprun::u32 frames, kelprun::i16 level,
                                       kelprun::i32 volume = 4096);

  test_support::TempDir dir_;
  kelprun::Runtime runtime_{0x2000000};
  std::map<std::string, std::vector<kelprun::i16>> decoded_;
  std::vector<kelprun::i16> input_;
};

}  // namespace talvok::testing
