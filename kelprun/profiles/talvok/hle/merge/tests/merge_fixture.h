#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/merge/merge_config.h"

namespace talvok::test {

using disc_writer::FpkMember;

inline std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Little-endian words as bytes.
std::string words(std::initializer_list<u32> values);

// The guest word the patch and read tests write and check.
inline constexpr u32 kWord = 0x08900000;
// A common pack that holds the title's script.
inline const std::string kCmnPack = disc_writer::write_fpk({{"2d/title/0000.seq", words({1, 2, 3, 4}), true}});

// A fresh merge record with its configuration in a folder of its own; the merge and
// translation switches unset.
class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the configuration and loads it.
  void load(const std::string& text);
  std::filesystem::path put(const std::string& name, const std::string& bytes) const {
    return dir.write_file(name, bytes);
  }
  const MergeConfig& merge() const { return merge_config(); }

  test_support::TempDir dir;
  std::filesystem::path config = dir.path() / "talvok-merge.cfg";
};

}  // namespace talvok::test
