/*
 * Checks how the character list is built from a table of text pointers in guest memory. Each test
 * writes its own table, runs the builder and looks at the resulting list and selected index, and
 * in one case at the log line. The viewer is reset before and after each test, because its state
 * is shared.
 */
#include <gtest/gtest.h>

#include "talvok/viewer/character_list.h"
#include "talvok/viewer/viewer_setup.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

constexpr u32 kTable = 0x08A0A050;
constexpr u32 kCodes = 0x08B00000;

class CharacterListTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    // All 96 words start as null pointers, so only the words a test fills can add a character.
    memory().zero(kTable, 96 * 4);
    // Unnamed codes keep their upper-cased names; "nnm" has no name of its own.
    viewer_links().fighter_display_name = [](const std::string& code) {
      return code == "nnm" ? code : "Name of " + code;
    };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  static kelprun::GuestMemory& memory() { return viewer_testing::test_runtime().memory; }

  // Table word i points at a fresh copy of the text.
  void put(u32 word, const std::string& text) {
    // Each word has its own 16 bytes of text: word 95 uses kCodes + 1520. Zeroing them first gives
    // shorter texts their closing NUL.
    const u32 address = kCodes + 16 * word;
    memory().zero(address, 16);
    memory().copy_in(address, std::span(reinterpret_cast<const kelprun::u8*>(text.data()), text.size()));
    memory().store32(kTable + 4 * word, address);
  }

  std::string build() {
    testing::internal::CaptureStdout();
    build_character_list(viewer_testing::test_runtime());
    return testing::internal::GetCapturedStdout();
  }
};

// Only "abc", "xyz" and "end" survive; "longer" and "de" do not have three letters. Word 95 is the
// last in the table, so "end" also proves that the scan reaches it, and "xyz" is selected at index
// 1.
TEST_F(CharacterListTest, DuplicatesUnnamedLongAndLeftOutCodesStayOut) {
  const std::string left = left_out_codes()[0];
  put(0, "abc");
  put(1, "longer");
  put(2, left);
  put(3, "abc");
  put(4, "nnm");
  put(5, left);
  put(6, "de");
  put(7, "xyz");
  memory().store32(kTable + 4 * 8, 0x00001000);  // outside guest memory
  put(95, "end");
  viewer_state().character = "xyz";
  const std::string log = build();
  EXPECT_EQ(viewer_state().character_list, (std::vector<std::string>{"abc", "xyz", "end"}));
  EXPECT_EQ(viewer_state().list_index, 1);
  EXPECT_EQ(log, "[viewer] 3 characters in the list (2 left out: they froze or crashed the viewer)\n");
}

TEST_F(CharacterListTest, ACharacterNotInTheListSelectsTheFirst) {
  put(0, "abc");
  put(1, "def");
  viewer_state().character = left_out_codes()[1];
  // A leftover index past the end of the new list, which must be set back to 0.
  viewer_state().list_index = 5;
  build();
  EXPECT_EQ(viewer_state().list_index, 0);
}

TEST_F(CharacterListTest, ACodeWithoutItsNulWithinEightBytesIsSkipped) {
  put(0, "abcdefghij");
  // The text becomes "abcxefghij", ten letters with no NUL among the first eight bytes.
  memory().store8(kCodes + 3, 'x');  // "abcx..." with no NUL in eight bytes either way
  build();
  EXPECT_TRUE(viewer_state().character_list.empty());
  EXPECT_EQ(viewer_state().list_index, 0);
}

}  // namespace
}  // namespace talvok
