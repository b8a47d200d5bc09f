#pragma once
// What the tests of the host's menu screens draw with: the built-in test pictures decoded, the
// page font, and a paused game picture to draw over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pgf_builder.h"
#include "talvok/font/pgf_font.h"
#include "talvok/menu_pictures/tim2_decode.h"

namespace test_support {

inline talvok::MenuPicture decoded_picture(const std::vector<kelprun::u8>& tim2) {
  talvok::MenuPicture picture;
  EXPECT_TRUE(talvok::decode_tim2(tim2.data(), tim2.size(), picture));
  return picture;
}

inline talvok::PgfFont menu_page_font() {
  const std::string file = build_pgf(menu_page_pgf_spec());
  talvok::PgfFont font;
  EXPECT_TRUE(talvok::parse_pgf(font, {reinterpret_cast<const kelprun::u8*>(file.data()), file.size()}));
  return font;
}

// The game's paused picture: a dark stage with a lit floor, at twice the handheld's size.
inline std::vector<kelprun::u32> paused_game_picture() {
  std::vector<kelprun::u32> pixels;
  for (kelprun::u32 y = 0; y < 544; ++y) {
    for (kelprun::u32 x = 0; x < 960; ++x) {
      const kelprun::u32 floor = y > 380 ? 60 + (y - 380) / 3 : 0;
      pixels.push_back(0xFF000000u | (30 + x / 24 + floor) << 16 | (20 + y / 10) << 8 | (50 + floor / 2));
    }
  }
  return pixels;
}

}  // namespace test_support
