// The system banners from synthetic game textures: their switch, their sources, the warning's
// painted rows, and the three pictures against goldens a person has looked at (every second
// pixel, drawn over black by its alpha). On a difference the picture drawn is left in the build folder.
#include "talvok/texture_mods/system_banners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "fixed_advance_rasterizer.h"
#include "pictures/picture_arithmetic.h"
#include "support/golden_picture.h"
#include "support/scoped_environment.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"

namespace talvok::test {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Keys that banner_picture recognises. The first three each yield a picture; the two sources only
// feed the bar, and asking for them returns null.
constexpr u64 kWords = 0x4DECBE5D4D72434EULL, kWarning = 0x0420F6A0B535BD62ULL, kBar = 0xB95CEF07E5C5A28BULL,
              kBarSource = 0x6380171EB8D8F842ULL, kGlowSource = 0x67F51B01D14DE52DULL;

// Red sits in the low byte and alpha in the high one: rgba(220, 220, 230, 255) is 0xFFE6DCDC.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return a << 24 | b << 16 | g << 8 | r; }

// The warning's texture: a light frame, a blue gradient behind, sparse dark "words" in rows 16 to 38.
std::vector<u32> warning_texture() {
  std::vector<u32> p(256 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 256; ++x) {
      const bool frame = x < 4 || x >= 252 || y < 4 || y >= 60;
      // The bars are 6 columns wide and repeat every 24, the first at columns 48 to 53. In height
      // they come in bands of four rows, starting at rows 16, 24 and 32.
      const bool word = y >= 16 && y <= 38 && x >= 40 && x < 216 && (x / 6) % 4 == 0 && (y / 4) % 2 == 0;
      p[y * 256 + x] = frame  ? rgba(220, 220, 230, 255)
                       : word ? rgba(20, 20, 30, 255)
                              : rgba(30 + y, 60 + y, 140 + y, 230);
    }
  }
  return p;
}

// The bar source: warm bands with a light edge; the glow: a soft round light.
std::vector<u32> bar_source() {
  std::vector<u32> p(512 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 512; ++x) {
      // Each channel stays within a byte, as rgba() does not mask: red reaches 120 + 63 = 183 and
      // green 40 + 63 = 103.
      p[y * 512 + x] = y < 3 ? rgba(250, 220, 160, 255) : rgba(120 + y, 40 + x / 8, 20, 200);
    }
  }
  return p;
}
std::vector<u32> glow_source() {
  std::vector<u32> p(256 * 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // The distance from the centre is scaled so that 1 is the circle touching the edges. The
      // centre gives 255, (192, 128) gives d = 0.5 and so 127, and the corners lie beyond 1 and
      // stay black but opaque.
      const double d = std::hypot(x - 128.0, y - 128.0) / 128.0;
      const u32 v = d >= 1 ? 0 : static_cast<u32>(255 * (1 - d));
      p[y * 256 + x] = rgba(v, v, v / 2, 255);
    }
  }
  return p;
}

// Banner and text state outlive a test, so both are reset on either side of it. The environment
// member is destroyed only after TearDown, so the resets there still run with the test's settings
// in place.
class SystemBannersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The goldens depend on the glyphs drawn, so the font configuration is pinned.
    environment_.set("FONTCONFIG_FILE", TALVOK_PINNED_FONTS).set("TALVOK_SYSTEM_BANNERS", nullptr);
    reset_canvas_text();
    reset_system_banners();
  }
  void TearDown() override {
    reset_system_banners();
    reset_canvas_text();
  }
  template <typename Call>
  std::string printed(Call call) {
    ::testing::internal::CaptureStdout();
    // Only one stdout capture can be active at a time in googletest, so calls to printed must not
    // be nested.
    call();
    return ::testing::internal::GetCapturedStdout();
  }
  // Every second pixel of every second row, over black by its alpha.
  static std::string golden(const RgbaPicture& p, const std::string& name) {
    std::vector<u32> frame;
    for (int y = 0; y < p.height; y += 2) {
      for (int x = 0; x < p.width; x += 2) {
        const u32 c = p.pixels[static_cast<std::size_t>(y) * p.width + x], a = c >> 24;
        // The order of the channels turns round here: red moves from the low byte to bits 16 to
        // 23. A pixel of (200, 100, 50) with alpha 128 becomes (100, 50, 25), or 0x643219.
        frame.push_back(((c & 0xFF) * a / 255) << 16 | ((c >> 8 & 0xFF) * a / 255) << 8 | ((c >> 16 & 0xFF) * a / 255));
      }
    }
    // Halving the sizes equals the number of samples taken only when both are even: 2048x512 gives
    // 1024x256. An empty result means the picture matches its golden.
    return test_support::golden_difference(frame, p.width / 2, p.height / 2, TALVOK_BANNER_GOLDENS, TALVOK_BANNER_ACTUALS,
                                           name, [](const auto& path, const auto& rgb, int w, int h) {
                                             return write_png_rgb(path, rgb, w, h);
                                           });
  }

  test_support::ScopedEnvironment environment_;
};

TEST_F(SystemBannersTest, TheSwitchTurnsEverySizeOff) {
  // Text after the zero does not turn the banners back on. The reset before each value keeps state
  // from the previous round out of the answer.
  for (const char* value : {"0", "0yes"}) {
    reset_system_banners();
    environment_.set("TALVOK_SYSTEM_BANNERS", value);
    const std::vector<u32> words(256 * 64, 0xFF000000);
    EXPECT_EQ(printed([&] {
                for (const auto& [w, h] : {std::pair{256, 64}, {512, 128}, {256, 256}, {512, 64}}) {
                  EXPECT_FALSE(banners_active(w, h)) << value;
                }
                // Switched off, a known key at its proper size yields nothing and prints nothing.
                EXPECT_EQ(banner_picture(kWords, words.data(), 256, 64), nullptr);
              }),
              "");
  }
  for (const char* value : {"1", ""}) {
    reset_system_banners();
    environment_.set("TALVOK_SYSTEM_BANNERS", value);
    EXPECT_TRUE(banners_active(256, 64)) << value;
  }
}

TEST_F(SystemBannersTest, SourcesKeptOnceAndTheirSizesAskedUntilThen) {
  EXPECT_TRUE(banners_active(256, 64));
  EXPECT_TRUE(banners_active(512, 128));
  EXPECT_TRUE(banners_active(256, 256));
  EXPECT_TRUE(banners_active(512, 64));
  EXPECT_FALSE(banners_active(128, 64));
  const std::vector<u32> bar = bar_source(), glow = glow_source();
  std::vector<u32> other_bar(512 * 64, 0xFF0000FF);
  EXPECT_EQ(banner_picture(kBarSource, bar.data(), 512, 64), nullptr);
  // Different pixels under the same key show whether the first copy was replaced.
  EXPECT_EQ(banner_picture(kBarSource, other_bar.data(), 512, 64), nullptr);
  EXPECT_EQ(system_banners().bar_source, bar) << "the first copy stays";
  // Once the bar source is held, its size is no longer asked for, while the glow's size still is.
  EXPECT_FALSE(banners_active(512, 64));
  EXPECT_TRUE(banners_active(256, 256));
  EXPECT_EQ(banner_picture(kGlowSource, glow.data(), 256, 128), nullptr);
  EXPECT_TRUE(system_banners().glow_source.empty()) << "another size is not the source";
  // The draw handler's questions, by key alone.
  EXPECT_TRUE(is_network_words_picture(kBar));
  // The source's key is not the key of the bar drawn on screen.
  EXPECT_FALSE(is_network_words_picture(kBarSource));
  EXPECT_TRUE(is_save_screen_picture(kWords));
  EXPECT_TRUE(is_save_screen_picture(kWarning));
  EXPECT_FALSE(is_save_screen_picture(kBar));
  // A banner key at another size is no banner texture.
  EXPECT_EQ(banner_picture(kWords, bar.data(), 512, 64), nullptr);
  EXPECT_TRUE(system_banners().made.empty());
}

TEST_F(SystemBannersTest, TheNetworkBarWaitsForBothSources) {
  const std::vector<u32> bar = bar_source(), glow = glow_source(), texture(512 * 128, 0xFF102030);
  EXPECT_EQ(printed([&] { EXPECT_EQ(banner_picture(kBar, texture.data(), 512, 128), nullptr); }), "");
  banner_picture(kBarSource, bar.data(), 512, 64);
  // One source is not enough, and the attempts made too early leave nothing in made, so they do
  // not stop the later one from succeeding.
  EXPECT_EQ(banner_picture(kBar, texture.data(), 512, 128), nullptr);
  EXPECT_TRUE(system_banners().made.empty());
  banner_picture(kGlowSource, glow.data(), 256, 256);
  const RgbaPicture* made = nullptr;
  EXPECT_EQ(printed([&] { made = banner_picture(kBar, texture.data(), 512, 128); }),
            "[banners] the network screens' bar made, 2048x512\n");
  ASSERT_NE(made, nullptr);
  // The same pointer comes back, so the picture is held and not drawn again.
  EXPECT_EQ(banner_picture(kBar, texture.data(), 512, 128), made) << "made once";
  EXPECT_EQ(golden(*made, "network_bar_banner.png"), "");
}

TEST_F(SystemBannersTest, TheSaveScreensWordsAndWarning) {
  const std::vector<u32> texture = warning_texture();
  const RgbaPicture* words = nullptr;
  const RgbaPicture* warning = nullptr;
  EXPECT_EQ(printed([&] {
              words = banner_picture(kWords, texture.data(), 256, 64);
              warning = banner_picture(kWarning, texture.data(), 256, 64);
            }),
            "[banners] the save screens' words made, 2048x512\n"
            "[banners] the save screens' warning made, 2048x512\n");
  ASSERT_NE(words, nullptr);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(golden(*words, "save_words_banner.png"), "");
  EXPECT_EQ(golden(*warning, "save_warning_banner.png"), "");

  // Far from the text and its shadow, the picture is the game's texture enlarged: its frame
  // and background outside rows 10 to 44 and columns 24 to 231 are kept.
  const auto enlarged = [&](int x, int y) {
    // Each output pixel's centre is mapped back to the texture, eight times smaller: x = 4 samples
    // at 4.5 / 8 = 0.5625.
    return pack_rgba(sample_bilinear(texture.data(), 256, 64, (x + 0.5f) / 8, (y + 0.5f) / 8));
  };
  int compared = 0;
  for (int y = 0; y < 512; y += 3) {
    for (int x = 0; x < 2048; x += 3) {
      // The limits keep a margin around the painted area, rows below 9 or from 46 and columns
      // below 23 or from 233, because bilinear samples near its border blend in neighbouring
      // texels.
      const bool above = y < 8 * 9, below = y >= 8 * 46, beside = x < 8 * 23 || x >= 8 * 233;
      if (!(above || below || beside)) continue;
      ASSERT_EQ(warning->pixels[y * 2048 + x], enlarged(x, y)) << x << "," << y;
      ++compared;
    }
  }
  // Guards against a loop that compares almost nothing. The margins hold 61353 of the sampled
  // points: 72 full rows of 683, and 99 rows of 123.
  EXPECT_GT(compared, 40000);
  // Inside, the dark words are painted over with the row's background.
  const u32 painted = warning->pixels[(8 * 16 + 4) * 2048 + 8 * 41 + 4];
  EXPECT_GT(painted >> 16 & 0xFF, 100u) << std::hex << painted;
}

TEST_F(SystemBannersTest, WithoutAFaceTheGameKeepsItsOwn) {
  // A rasterizer with an empty set of faces cannot supply any font.
  use_text_rasterizer(std::make_unique<talvok::testing::FixedAdvanceRasterizer>(std::set<std::string>{}));
  const std::vector<u32> texture = warning_texture();
  EXPECT_EQ(printed([&] {
              EXPECT_EQ(banner_picture(kWords, texture.data(), 256, 64), nullptr);
              // The second request for the same key fails too but adds no line: the expected
              // output names each banner once.
              EXPECT_EQ(banner_picture(kWords, texture.data(), 256, 64), nullptr);
              EXPECT_EQ(banner_picture(kWarning, texture.data(), 256, 64), nullptr);
            }),
            "[banners] the save screens' words: no font to draw with; the game's own\n"
            "[banners] the save screens' warning: no font to draw with; the game's own\n");
}

TEST_F(SystemBannersTest, TextPicturesCentreTheirLines) {
  // The unique_ptr below takes ownership. The raw pointer is kept only to read which fonts were
  // opened and is valid as long as that rasterizer is installed.
  auto* fixed = new talvok::testing::FixedAdvanceRasterizer({"Segoe UI"});
  use_text_rasterizer(std::unique_ptr<TextRasterizer>(fixed));
  int width = 0, height = 0;
  const std::vector<u8> word = banner_word_picture("ABCDEFGHIJKLMNOP", 13, width, height);
  EXPECT_EQ(width, 234);
  EXPECT_EQ(height, 26);
  ASSERT_EQ(word.size(), 234u * 26u);
  // The semibold face is tried first; as the rasterizer knows only the plain family, the second
  // attempt is the one that serves.
  EXPECT_EQ(fixed->opened, (std::vector<std::string>{"Segoe UI Semibold/13/600", "Segoe UI/13/600"}));
  // 16 boxes of advance 6 centred on 117: 69 to 165; the baseline at 13 + 5 (4.55 rounded),
  // the cell's top 10 (four fifths of 13) above it.
  int first = width, last = -1, top = height, bottom = -1;
  // Finds the bounds of the drawn pixels. The starting values are inverted, so an empty picture
  // would leave last at -1 and fail the checks.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (word[y * width + x] == 0) continue;
      first = std::min(first, x), last = std::max(last, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(first, 69);
  // The last box starts at 69 + 90 = 159 and its ink ends at 163. In height the ink runs from row
  // 9 to row 19.
  EXPECT_EQ(last, 69 + 15 * 6 + 4);
  EXPECT_EQ(top, 18 - 10 + 1);
  EXPECT_EQ(bottom, 18 - 10 + 11);
}

TEST(BoxBlur, ThreePassesOfABoxAverage) {
  // An impulse spreads as (1 3 6 7 6 3 1) / 27 along each axis.
  std::vector<float> v(15 * 15, 0);
  // The weights sum to 27 on each axis, so this height cancels both divisions and leaves whole
  // products: 7 * 7 = 49 in the centre and 1 at the corners. Three passes of radius 1 reach three
  // pixels.
  v[7 * 15 + 7] = 27.0f * 27.0f;
  box_blur(v, 15, 15, 1);
  const float k[] = {1, 3, 6, 7, 6, 3, 1};
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) EXPECT_NEAR(v[(7 + dy) * 15 + 7 + dx], k[dy + 3] * k[dx + 3], 1e-2);
  }
  EXPECT_NEAR(v[0], 0, 1e-4);
  // The edges repeat their value: a constant field stays as it was.
  std::vector<float> flat(9 * 4, 0.25f);
  // A radius of 6 makes a window of 13, wider than both sides of the 9 x 4 field, so each average
  // depends on the repeated edges.
  box_blur(flat, 9, 4, 6);
  for (const float f : flat) EXPECT_NEAR(f, 0.25f, 1e-6);
}

}  // namespace
}  // namespace talvok::test
