/*
 * Checks the parser for module headers on headers built in memory, and the lookup of module names
 * served by the host. header() puts together a valid 400-byte header, and the tests then spoil or
 * extend single bytes of it. No kernel or guest memory is needed.
 */
#include "talvok/kernel/module_header.h"

#include <gtest/gtest.h>

#include <string>

namespace talvok {
namespace {

using kelprun::u32;

// Alignments are 16-bit values from offset 60 and sizes 32-bit values from offset 84, both with
// the low byte first. Entries a list leaves out stay zero. More than four alignments or a name
// past its field would run into other fields.
std::vector<u8> header(const std::string& name, std::initializer_list<u32> sizes,
                       std::initializer_list<u32> alignments) {
  std::vector<u8> bytes(400);
  bytes[0] = '~', bytes[1] = 'P', bytes[2] = 'S', bytes[3] = 'P';
  std::copy(name.begin(), name.end(), bytes.begin() + 10);
  std::size_t i = 0;
  for (const u32 a : alignments) {
    bytes[60 + 2 * i] = static_cast<u8>(a);
    // The index moves on only here, once both bytes of the alignment are stored.
    bytes[61 + 2 * i++] = static_cast<u8>(a >> 8);
  }
  i = 0;
  for (const u32 s : sizes) {
    for (int b = 0; b < 4; ++b) bytes[84 + 4 * i + b] = static_cast<u8>(s >> (8 * b));
    ++i;
  }
  return bytes;
}

TEST(ModuleHeaderTest, MemorySizePlacesEachSegmentAtItsAlignment) {
  struct Case {
    std::initializer_list<u32> sizes, alignments;
    // The second case, step by step: 0x10, up to 0x100 and plus 0x10 is 0x110, up to 0x1000 and
    // plus 0x10 is 0x1010, and the last 0x10 gives 0x1020. The type is 64 bits wide because the
    // last case passes 32 bits.
    u64 expected;
  } cases[] = {
      {{0x1000, 0x200, 0, 0x80}, {64, 64, 64, 64}, 0x1280},
      {{0x10, 0x10, 0x10, 0x10}, {1, 0x100, 0x1000, 1}, 0x1020},
      {{0x10, 0, 0, 0x8}, {1, 0x100, 0x100, 0x100}, 0x108},  // empty segments are not aligned
      {{0x10, 0x20, 0, 0}, {1, 0, 1, 1}, 0x20},                // alignment 0 drops what came before
      {{0, 0, 0, 0}, {4, 4, 4, 4}, 0},
      {{0xFFFFFF00, 0x200, 0, 0}, {1, 0x100, 1, 1}, 0x100000100},  // no 32-bit wrap
  };
  for (const Case& c : cases) {
    const auto parsed = read_module_header(header("sceMemab", c.sizes, c.alignments));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->memory_size, c.expected);
    EXPECT_EQ(parsed->name, "sceMemab");
  }
}

TEST(ModuleHeaderTest, NamesAndRefusals) {
  std::vector<u8> full = header(std::string(28, 'x'), {}, {});
  full[38] = 'y';  // past the 28-byte field
  // A name that fills its field has no closing zero, so the field's width has to end it.
  EXPECT_EQ(read_module_header(full)->name, std::string(28, 'x'));
  std::vector<u8> kernel = header("k", {}, {});
  kernel[5] = 0x10;
  EXPECT_TRUE(read_module_header(kernel)->kernel_mode);
  EXPECT_FALSE(read_module_header(header("k", {}, {}))->kernel_mode);
  std::vector<u8> short_one = header("k", {}, {});
  // The start is still right, so it is the length alone that makes the parser refuse.
  short_one.resize(336);
  EXPECT_FALSE(read_module_header(short_one));
  std::vector<u8> wrong = header("k", {}, {});
  wrong[1] = 'X';
  EXPECT_FALSE(read_module_header(wrong));
  EXPECT_FALSE(read_module_header({}));
  std::vector<u8> scelike = {'~', 'S', 'C', 'E', 8, 0, 0};  // too short to carry a length
  EXPECT_FALSE(read_module_header(scelike));
}

TEST(ModuleHeaderTest, ServedListComparesWholeNamesInAnyCase) {
  struct Case {
    const char* name;
    bool served;
  } cases[] = {
      {"sceATRAC3plus_Library", true}, {"SCEATRAC3PLUS_LIBRARY", true}, {"scejpeg", true},
      {"sceJpeg_library", true},       {"sceNet", false},               {"sceNet_Library ", false},
      {"", false},                     {"sceJpeg_lib", false},          {"mp4msv_module", true},
  };
  // Letter case is ignored but the length is not: scejpeg and sceJpeg_library match, the cut-off
  // sceJpeg_lib does not.
  for (const Case& c : cases) EXPECT_EQ(module_is_served(c.name), c.served) << c.name;
}

}  // namespace
}  // namespace talvok
