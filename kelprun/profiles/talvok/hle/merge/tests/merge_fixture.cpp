/*
 * Gives each merge test a clean start by clearing the process-wide merge and translation state and
 * the switches in the environment, both before and after it.
 */
#include "merge_fixture.h"

#include <cstdlib>

#include "talvok/merge/merge_patches.h"
#include "talvok/merge/translation.h"

namespace talvok::test {

namespace {

constexpr const char* kSwitches[] = {"TALVOK_MERGE", "TALVOK_TRANSLATION", "TALVOK_DEV", "TALVOK_DEV_FASTBOOT",
                                     "TALVOK_REPLAY_MENU", "TALVOK_BR_FULL_MODELS"};

void clear_merge() {
  for (const char* name : kSwitches) unsetenv(name);
  merge_config() = MergeConfig{};
  turn_translation_off("no translation config");
  set_translation_variant({});
  set_merge_host_parts({});
  reset_battle_royale_redirect();
}

}  // namespace

std::string words(std::initializer_list<u32> values) {
  std::string out;
  for (u32 v : values) {
    // Lowest byte first: 0x22 becomes the bytes 22 00 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  return out;
}

void MergeTest::SetUp() {
  clear_merge();
  // Comes after the clearing, so that the load reads this test's own folder.
  set_merge_config_path(config);
}

void MergeTest::TearDown() { clear_merge(); }

void MergeTest::load(const std::string& text) {
  dir.write_file("talvok-merge.cfg", text);
  load_merge_config();
}

}  // namespace talvok::test
