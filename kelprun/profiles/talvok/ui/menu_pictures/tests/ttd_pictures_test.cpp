// Pictures found by name in a .ttd picture set: exact names, names cut to the head's 16 bytes,
// and sets whose records lie about their sizes or count.
#include "talvok/menu_pictures/ttd_pictures.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/menu_disc.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace talvok {
namespace {

using asset_writer::TtdEntry;

// Both pixels use the one palette colour, so a found picture decodes to that colour twice and
// tells which record it came from.
std::vector<u8> tiny(u32 colour) { return test_support::indexed_tim2(2, 1, {colour}, {0, 0}); }

// Writes the value low byte first, so 9 becomes 09 00 00 00. The four bytes from `at` on must
// already exist, as nothing is resized.
void put32(std::vector<u8>& bytes, std::size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = u8(value >> (8 * i));
}

// Since 0 stands for not found, a picture expected to be found needs a colour other than 0.
struct TtdCase {
  const char* name;
  std::function<std::vector<u8>()> set;
  const char* wanted;
  u32 colour;  // 0: not found
};

TEST(FindTtdPicture, Table) {
  // The second name has 19 bytes and is stored cut to its first 16, so any wanted name with those
  // 16 bytes in front matches it. The third has 15 bytes, one short of the full field, and must
  // match exactly.
  const auto plain = [] {
    return asset_writer::write_ttd({{"menu_bg_01", tiny(0xFF111111)},
                                    {"0123456789abcdefXYZ", tiny(0xFF222222)},
                                    {"menu_window_abc", tiny(0xFF333333)}});
  };
  // The first record's size word, at 16, made to reach past the set.
  const auto oversized = [&] {
    std::vector<u8> set = plain();
    // The record starts after the set's head, so a size equal to the whole set always ends past
    // its last byte.
    put32(set, 16, static_cast<u32>(set.size()));
    return set;
  };
  const auto overcounted = [&] {
    std::vector<u8> set = plain();
    // The count word at offset 0 now claims nine records where three exist. The walk has to end
    // with the set's bytes and still find the three real ones.
    put32(set, 0, 9);
    return set;
  };
  const auto broken_picture = [] {
    std::vector<u8> picture = tiny(0xFF444444);
    // The width is 2 and fits in its low byte, so clearing that byte makes it 0. The name still
    // matches, but the search reports failure because the picture cannot be decoded.
    picture[36] = 0;  // width 0
    return asset_writer::write_ttd({{"menu_bg_04", picture}});
  };
  // In the empty-record case "b" is whole and present but lies behind the empty record: the walk
  // ends there instead of skipping it.
  const TtdCase cases[] = {
      {"an exact name", plain, "menu_bg_01", 0xFF111111},
      {"a longer name that begins with a full 16-byte stored name", plain, "0123456789abcdef_anything", 0xFF222222},
      {"the 16 bytes themselves", plain, "0123456789abcdef", 0xFF222222},
      {"a stored name of 15 bytes matches exactly only", plain, "menu_window_abcd", 0},
      {"the 15-byte name itself", plain, "menu_window_abc", 0xFF333333},
      {"a name that is not there", plain, "menu_chr04", 0},
      {"a record reaching past the set stops the walk", oversized, "menu_bg_01", 0},
      {"a count past the records finds the ones that are whole", overcounted, "menu_window_abc", 0xFF333333},
      {"a count past the records finds nothing more", overcounted, "menu_chr04", 0},
      {"an empty record stops the walk",
       [] { return asset_writer::write_ttd({{"a", tiny(0xFF555555)}, {"", {}}, {"b", tiny(0xFF666666)}}); }, "b", 0},
      {"a picture that does not decode", broken_picture, "menu_bg_04", 0},
      {"a set of 15 bytes", [] { return std::vector<u8>(15, 0); }, "", 0},
  };
  for (const TtdCase& c : cases) {
    const std::vector<u8> set = c.set();
    MenuPicture out;
    const bool found = find_ttd_picture(set, c.wanted, out);
    // The outcome is checked for every case, the pixels only after a find, so the table says
    // nothing about what a failed search leaves in `out`.
    EXPECT_EQ(found, c.colour != 0) << c.name;
    if (found) {
      EXPECT_EQ(out.pixels, std::vector<u32>(2, c.colour)) << c.name;
    }
  }
}

}  // namespace
}  // namespace talvok
