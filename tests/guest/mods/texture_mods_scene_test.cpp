// The scene's textures replaced by pictures the test writes, keyed by content keys worked out
// here from the textures the program makes: at render scales 1 to 3 the drawn part equals its
// golden, a sprite replaced at a whole multiple equals its pattern, render threads do not
// change a pixel, the framebuffer read as a texture stays the game's, and the unreplaced
// texture is dumped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/display/display.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/mods/install_texture_mods.h"
#include "talvok/mods/mod_text.h"
#include "talvok/mods/rgba_picture.h"
#include "talvok/mods/texture_list.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"
#include "texture_mods_scene.h"
#include "texture_mods_scene_program.h"

namespace {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u8;

std::vector<u32> decoded(u32 (*texel)(unsigned, unsigned), unsigned width, unsigned height) {
  std::vector<u32> texels;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) texels.push_back(texel(x, y));
  }
  return texels;
}

// The textures as the decoder gives them: R in the low byte.
std::vector<u32> sprite_texels() {
  return decoded([](unsigned x, unsigned y) { return talvok::expand_color16(1, mods_sprite_texel(x, y)); }, MODS_SIZE,
                 MODS_SIZE);
}
std::vector<u32> clut8_texels() {
  return decoded([](unsigned x, unsigned y) { return mods_clut8_entry(mods_clut8_index(x, y)); }, MODS_SIZE, MODS_SIZE);
}
std::vector<u32> clut4_texels() {
  return decoded([](unsigned x, unsigned y) { return talvok::expand_color16(1, mods_clut4_entry(mods_clut4_index(x, y))); },
                 MODS_SIZE, MODS_SIZE);
}

kelprun::u64 key_of(const std::vector<u32>& texels, int width, int height) {
  return talvok::texture_content_key(texels, width, height);
}

// A 5551-exact opaque colour of a cell: every channel survives the 5-bit round trip.
u32 cell_colour(unsigned x, unsigned y, unsigned seed) {
  const auto wide = [](unsigned c5) { return (c5 << 3 | c5 >> 2) & 255u; };
  return 0xFF000000u | wide((x * 7 + seed) & 31u) | wide((y * 3 + seed * 5) & 31u) << 8 | wide((x ^ y ^ seed) & 31u) << 16;
}

// The cells of a width x height texture enlarged `scale` times: blocks of scale x scale pixels,
// so that a 1:1 draw samples each block inside it whatever the filter.
talvok::RgbaPicture block_pattern(int width, int height, int scale, unsigned seed) {
  talvok::RgbaPicture p{width * scale, height * scale, {}};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(cell_colour(x / scale, y / scale, seed));
  }
  return p;
}

void write_picture(const fs::path& path, const talvok::RgbaPicture& p) {
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(talvok::write_png_rgba(path, {reinterpret_cast<const u8*>(p.pixels.data()), p.byte_size()}, p.width,
                                     p.height));
}

// The mods folder: the sprite 2x through a list line, the 8-bit CLUT texture 3x by its file
// name, the 4-bit CLUT texture 1x by an absolute list value, and a garish picture for the
// framebuffer part that must not be replaced.
struct ModsFolder {
  test_support::TempDir mods;
  test_support::TempDir elsewhere;

  ModsFolder() {
    write_picture(mods.path() / "pictures" / "sprite.png", block_pattern(MODS_SIZE, MODS_SIZE, 2, 1));
    write_picture(mods.path() / (talvok::format_key16(key_of(clut8_texels(), MODS_SIZE, MODS_SIZE)) + ".png"),
                  block_pattern(MODS_SIZE, MODS_SIZE, 3, 2));
    write_picture(elsewhere.path() / "clut4.png", block_pattern(MODS_SIZE, MODS_SIZE, 1, 3));
    write_picture(mods.path() / "garish.png", block_pattern(MODS_SIZE, MODS_SIZE, 1, 4));
    std::vector<u32> drawn_sprite = block_pattern(MODS_SIZE, MODS_SIZE, 1, 1).pixels;
    mods.write_file("textures.ini",
                    "# the scene's replacements\n" +
                        talvok::format_key16(key_of(sprite_texels(), MODS_SIZE, MODS_SIZE)) + " = pictures/sprite.png\n" +
                        talvok::format_key16(key_of(clut4_texels(), MODS_SIZE, MODS_SIZE)) + " = " +
                        (elsewhere.path() / "clut4.png").string() + "\n" +
                        talvok::format_key16(key_of(drawn_sprite, MODS_SIZE, MODS_SIZE)) + " = garish.png\n");
  }
};

struct Drawn {
  std::string stop_reason;
  std::vector<u8> result;
  std::vector<u8> picture;  // the render-scale picture, 16-bit pixels
  u32 stride = 0;
  std::string printed;
};

Drawn draw_scene(const ModsFolder& folder, const char* scale, const char* threads) {
  test_support::ScopedEnvironment environment;
  environment.set("TALVOK_RENDER_SCALE", scale)
      .set("TALVOK_RENDER_FRAMES", "0:1000")
      .set("TALVOK_RENDER_THREADS", threads)
      .set("TALVOK_TEXTURE_DIR", folder.mods.path().c_str())
      .set("TALVOK_DUMP_TEXTURES", "1");
  talvok::reset_texture_list();
  Drawn out;
  static talvok::SettingsState settings;
  testing::internal::CaptureStdout();
  const auto run = test_support::run_booted(
      texture_mods_scene_program(),
      [](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        settings.reset();
        talvok::load_start_settings(settings);
        talvok::gpu_init(runtime, settings);
        talvok::install_display(runtime);
        talvok::install_texture_mods();
      },
      50000000,
      [&](kelprun::Runtime& runtime) {
        const talvok::FramePicture picture = talvok::read_framebuffer(runtime, MODS_FRAMEBUFFER, MODS_STRIDE, 1);
        if (picture.pixels != nullptr) {
          out.picture.assign(picture.pixels, picture.pixels + picture.stride * static_cast<u32>(picture.height) * 2);
          out.stride = picture.stride;
        }
      });
  out.printed = testing::internal::GetCapturedStdout();
  out.stop_reason = run.stop_reason;
  out.result = run.result;
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  talvok::reset_draw_hooks();
  talvok::reset_texture_mods_hooks();
  talvok::reset_texture_list();
  return out;
}

u32 pixel(const Drawn& d, u32 x, u32 y) {
  const std::size_t at = (static_cast<std::size_t>(y) * d.stride + x) * 2;
  return static_cast<u32>(d.picture[at] | d.picture[at + 1] << 8);
}

// The drawn part at render scale as RGBA.
std::vector<u8> drawn_rgba(const Drawn& d, u32 s) {
  std::vector<u8> rgba;
  for (u32 y = 0; y < MODS_HEIGHT * s; ++y) {
    for (u32 x = 0; x < MODS_WIDTH * s; ++x) {
      const u32 c = talvok::expand_color16(1, pixel(d, x, y));
      for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<u8>(c >> (8 * k)));
    }
  }
  return rgba;
}

// TALVOK_WRITE_MODS_GOLDENS names a folder to write the pictures to instead (to look at them
// before they replace the goldens).
void expect_golden(const Drawn& d, u32 s) {
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<u8> rgba = drawn_rgba(d, s);
  const std::string name = "texture_mods_scale" + std::to_string(s) + ".png";
  if (const auto write_to = kelprun::env_value("TALVOK_WRITE_MODS_GOLDENS")) {
    ASSERT_TRUE(talvok::write_png_rgba(fs::path(*write_to) / name, rgba, MODS_WIDTH * s, MODS_HEIGHT * s));
    return;
  }
  const auto expected = test_support::read_png_rgba(fs::path(TALVOK_MODS_GOLDENS) / name);
  ASSERT_TRUE(expected.has_value()) << name;
  EXPECT_EQ(expected->pixels, rgba) << name;
}

class TextureModsScene : public ::testing::Test {
 protected:
  static const ModsFolder& folder() {
    static const ModsFolder f;
    return f;
  }
};

TEST_F(TextureModsScene, ScalesOneToThreeEqualTheirGoldens) {
  for (u32 s = 1; s <= 3; ++s) {
    SCOPED_TRACE("scale " + std::to_string(s));
    const Drawn d = draw_scene(folder(), std::to_string(s).c_str(), "1");
    ASSERT_EQ(d.stride, MODS_STRIDE * s);
    expect_golden(d, s);
  }
}

TEST_F(TextureModsScene, ASpriteReplacedAtAWholeMultipleEqualsItsPattern) {
  const Drawn d = draw_scene(folder(), "1", "1");
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  const talvok::RgbaPicture sprite = block_pattern(MODS_SIZE, MODS_SIZE, 1, 1);
  const talvok::RgbaPicture clut8 = block_pattern(MODS_SIZE, MODS_SIZE, 1, 2);
  const talvok::RgbaPicture clut4 = block_pattern(MODS_SIZE, MODS_SIZE, 1, 3);
  for (u32 y = 0; y < MODS_SIZE; ++y) {
    for (u32 x = 0; x < MODS_SIZE; ++x) {
      const u32 i = y * MODS_SIZE + x;
      ASSERT_EQ(talvok::expand_color16(1, pixel(d, MODS_SPRITE_X + x, y)), sprite.pixels[i]) << x << "," << y;
      ASSERT_EQ(talvok::expand_color16(1, pixel(d, MODS_CLUT8_X + x, y)), clut8.pixels[i]) << x << "," << y;
      ASSERT_EQ(talvok::expand_color16(1, pixel(d, MODS_CLUT4_X + x, y)), clut4.pixels[i]) << x << "," << y;
      // The framebuffer read back shows the drawn sprite, not the picture keyed by its content.
      ASSERT_EQ(pixel(d, MODS_FRAMEBUFFER_TEXTURE_X + x, y), pixel(d, MODS_SPRITE_X + x, y)) << x << "," << y;
    }
  }
  const std::string sprite_key = talvok::format_key16(key_of(sprite_texels(), MODS_SIZE, MODS_SIZE));
  EXPECT_NE(d.printed.find("[textures] " + sprite_key + " (32x32) replaced by sprite.png, 2x\n"), std::string::npos)
      << d.printed;
  EXPECT_NE(d.printed.find("[textures] 4 replacement(s) in "), std::string::npos) << d.printed;
}

TEST_F(TextureModsScene, RenderThreadsChangeNoPixel) {
  const Drawn one = draw_scene(folder(), "2", "1");
  const Drawn eight = draw_scene(folder(), "2", "8");
  EXPECT_EQ(drawn_rgba(one, 2), drawn_rgba(eight, 2));
}

TEST_F(TextureModsScene, TheUnreplacedTextureIsDumpedOnce) {
  const Drawn d = draw_scene(folder(), "1", "1");
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<u32> wide =
      decoded([](unsigned x, unsigned y) { return mods_wide_texel(x, y); }, MODS_WIDE_WIDTH, MODS_WIDE_HEIGHT);
  const std::string key = talvok::format_key16(key_of(wide, MODS_WIDE_WIDTH, MODS_WIDE_HEIGHT));
  const fs::path dump = folder().mods.path() / "dump";
  const auto read = test_support::read_png_rgba(dump / (key + ".png"));
  ASSERT_TRUE(read.has_value()) << key;
  EXPECT_EQ(std::memcmp(read->pixels.data(), wide.data(), wide.size() * 4), 0);
  const std::string log = test_support::read_file(dump / "dump.log");
  EXPECT_NE(log.find(key + " 32x16 format 3 address "), std::string::npos) << log;
  EXPECT_EQ(log.find(talvok::format_key16(key_of(sprite_texels(), MODS_SIZE, MODS_SIZE))), std::string::npos)
      << "replaced textures are not dumped";
}

}  // namespace
