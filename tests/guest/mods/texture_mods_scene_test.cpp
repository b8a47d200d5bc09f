// The scene's textures replaced by pictures the test writes, keyed by content keys worked out
// here from the textures the program makes: at render scales 1 to 3 the drawn part equals its
// golden, a sprite replaced at a whole multiple equals its pattern, render threads do not
// change a pixel, the framebuffer read as a texture stays the game's, a transformed 3D quad
// takes the same replacement as a 1:1 sprite, a character pack answers only for a texture the
// catalog gives its fighter, an export copied into the packs draws the texture itself, and the
// unreplaced texture is dumped.
#include "texture_mods_scene.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <xxhash.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "support/rgba_golden.h"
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
#include "talvok/mods/mod_text.h"
#include "talvok/mods/rgba_picture.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"
#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/reskin/reskin.h"
#include "talvok/texture_mods/export_actions.h"
#include "talvok/texture_mods/install_texture_mods.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_packs.h"
#include "talvok/vulkan/vulkan_renderer.h"
#include "texture_mods_folders.h"
#include "texture_mods_scene_program.h"

namespace {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u8;
using mods_scene::block_pattern;
using mods_scene::decoded;
using mods_scene::key_of;
using mods_scene::ModsFolder;
using mods_scene::PacksFolder;
using mods_scene::sprite_texels;
using mods_scene::write_picture;

// A character pack for the fighter "abc": the swizzled 4-bit CLUT texture by an XXH32 key of its
// data hash alone. It answers only once the catalog owns that texture to "abc".
struct CharacterPackFolder {
  test_support::TempDir packs;

  CharacterPackFolder() {
    write_picture(packs.path() / "abc" / "clut4.png", block_pattern(MODS_SIZE, MODS_SIZE, 1, 6));
    packs.write_file("abc/textures.ini", "[options]\nhash = xxh32\ncharacter = abc\n[hashes]\n" +
                                             talvok::format_pack_key(0, XXH32(clut4_bytes().data(), 512, 0xBACD7814u)) +
                                             " = clut4.png\n");
  }
  // The texture's bytes: rows of 16 bytes, which the swizzle leaves in place.
  static std::vector<u8> clut4_bytes() {
    std::vector<u8> bytes;
    for (unsigned y = 0; y < MODS_SIZE; ++y) {
      for (unsigned x = 0; x < MODS_SIZE; x += 2) {
        bytes.push_back(static_cast<u8>(mods_clut4_index(x, y) | mods_clut4_index(x + 1, y) << 4));
      }
    }
    return bytes;
  }
  // The disc picture the texture was made from, owned by "abc" in costume colour 0.
  static void teach_catalog() { teach_catalog("chr/abc/0000.ttd", "clut4", "abc", 0, 0, false); }
  // The same picture under that entry and name, owned as given.
  static void teach_catalog(const std::string& entry, const std::string& name, const std::string& owner, int colour,
                            int region, bool region_given) {
    talvok::asset_writer::Tim2Picture t;
    t.image_type = 4;
    t.width = t.height = MODS_SIZE;
    t.levels = {clut4_bytes()};
    t.palette_type = 3;
    t.colours = 16;
    for (unsigned i = 0; i < 16; ++i) {
      const u32 c = talvok::expand_color16(1, mods_clut4_entry(i));
      for (int b = 0; b < 4; ++b) t.palette.push_back(static_cast<u8>(c >> (8 * b)));
    }
    const std::vector<u8> set = talvok::asset_writer::write_ttd({{name, talvok::asset_writer::write_tim2({t})}});
    ASSERT_EQ(talvok::catalog_ttd_entries(entry, set, owner, colour, region, region_given), 1u);
  }
};

struct Drawn {
  kelprun::u32 render_paths = 0;  // every flush's render path flags, or-ed
  std::string stop_reason;
  std::vector<u8> result;
  std::vector<u8> picture;  // the render-scale picture, 16-bit pixels
  u32 stride = 0;
  std::string printed;
  std::vector<u8> art_place_after_off;  // with art: the bytes of its place once it is switched off
  u32 art_place = 0;
};

// With `vulkan`, the Vulkan renderer off screen on mesa's software device, its native path on.
// With `packs`, those texture packs too.
// With `art`, the alternate art of that folder, switched on before the frame (or, without
// `art_on`, switched on and off again).
Drawn draw_scene(const ModsFolder& folder, const char* scale, const char* threads, bool vulkan = false,
                 const test_support::TempDir* packs = nullptr, const fs::path* art = nullptr, bool art_on = true) {
  test_support::ScopedEnvironment environment;
  const fs::path no_packs = folder.mods.path() / "no packs";
  environment.set("TALVOK_TEXTURE_PACKS_DIR", (packs != nullptr ? packs->path() : no_packs).c_str());
  environment.set("TALVOK_RENDER_SCALE", scale)
      .set("TALVOK_RENDER_FRAMES", "0:1000")
      .set("TALVOK_RENDER_THREADS", threads)
      .set("TALVOK_TEXTURE_DIR", folder.mods.path().c_str())
      .set("TALVOK_DUMP_TEXTURES", "1");
  talvok::reset_texture_list();
  talvok::reset_texture_packs();
  Drawn out;
  static talvok::SettingsState settings;
  testing::internal::CaptureStdout();
  const auto run = test_support::run_booted(
      texture_mods_scene_program(),
      [vulkan, art, art_on](kelprun::Runtime& runtime) {
        if (art != nullptr) {
          talvok::load_alt_art(*art);
          talvok::switch_reskin_art(runtime, true);
          if (!art_on) talvok::switch_reskin_art(runtime, false);
        }
        talvok::install_ge(runtime);
        settings.reset();
        talvok::load_start_settings(settings);
        talvok::gpu_init(runtime, settings);
        talvok::install_display(runtime);
        talvok::install_texture_mods();
        if (vulkan) {
          setenv("VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD, 1);
          talvok::reset_vulkan_for_tests();
          if (talvok::vulkan_start(nullptr)) {
            talvok::VulkanPathState& v = talvok::gpu_state().vulkan;
            v.running = v.draw_2d = v.native_on = true;
          }
        }
      },
      50000000,
      [&](kelprun::Runtime& runtime) {
        out.render_paths = talvok::gpu_state().vulkan.render_path_flags;
        const talvok::FramePicture picture = talvok::read_framebuffer(runtime, MODS_FRAMEBUFFER, MODS_STRIDE, 1);
        if (picture.pixels != nullptr) {
          out.picture.assign(picture.pixels, picture.pixels + picture.stride * static_cast<u32>(picture.height) * 2);
          out.stride = picture.stride;
        }
        const talvok::ReskinState& reskin = talvok::reskin_state();
        if (art != nullptr && !reskin.places.empty()) {
          talvok::switch_reskin_art(runtime, false);
          out.art_place = reskin.places[0].address;
          for (u32 i = 0; i < MODS_SIZE * MODS_SIZE; ++i) out.art_place_after_off.push_back(runtime.memory.load8(out.art_place + i));
        }
      });
  out.printed = testing::internal::GetCapturedStdout();
  out.stop_reason = run.stop_reason;
  out.result = run.result;
  if (vulkan) {
    testing::internal::CaptureStdout();
    talvok::vulkan_stop();
    testing::internal::GetCapturedStdout();
  }
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  talvok::reset_draw_hooks();
  talvok::reset_texture_mods_hooks();
  talvok::reset_texture_list();
  talvok::reset_texture_packs();
  if (art != nullptr) {
    testing::internal::CaptureStdout();
    talvok::load_alt_art(*art / "none");
    testing::internal::GetCapturedStdout();
  }
  return out;
}

u32 pixel(const Drawn& d, u32 x, u32 y) {
  const std::size_t at = (static_cast<std::size_t>(y) * d.stride + x) * 2;
  return static_cast<u32>(d.picture[at] | d.picture[at + 1] << 8);
}

// The drawn part at render scale as 0xAABBGGRR pixels.
std::vector<u32> drawn_pixels(const Drawn& d, u32 s) {
  std::vector<u32> out;
  for (u32 y = 0; y < MODS_HEIGHT * s; ++y) {
    for (u32 x = 0; x < MODS_WIDTH * s; ++x) out.push_back(talvok::expand_color16(1, pixel(d, x, y)));
  }
  return out;
}

// The same as RGBA bytes.
std::vector<u8> drawn_rgba(const Drawn& d, u32 s) {
  std::vector<u8> rgba;
  for (const u32 c : drawn_pixels(d, s)) {
    for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<u8>(c >> (8 * k)));
  }
  return rgba;
}

// TALVOK_WRITE_MODS_GOLDENS names a folder to write the pictures to instead (to look at them
// before they replace the goldens).
void expect_golden(const Drawn& d, u32 s, const std::string& name = {}) {
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<u8> rgba = drawn_rgba(d, s);
  const std::string file = name.empty() ? "texture_mods_scale" + std::to_string(s) + ".png" : name;
  if (const auto write_to = kelprun::env_value("TALVOK_WRITE_MODS_GOLDENS")) {
    ASSERT_TRUE(talvok::write_png_rgba(fs::path(*write_to) / file, rgba, MODS_WIDTH * s, MODS_HEIGHT * s));
    return;
  }
  const auto expected = test_support::read_png_rgba(fs::path(TALVOK_MODS_GOLDENS) / file);
  ASSERT_TRUE(expected.has_value()) << file;
  EXPECT_EQ(expected->pixels, rgba) << file;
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
      // The transformed quad samples the same replacement as the 1:1 draw.
      ASSERT_EQ(talvok::expand_color16(1, pixel(d, MODS_QUAD_X + x, y)), clut8.pixels[i]) << x << "," << y;
    }
  }
  const std::string sprite_key = talvok::format_key16(key_of(sprite_texels(), MODS_SIZE, MODS_SIZE));
  EXPECT_NE(d.printed.find("[textures] " + sprite_key + " (32x32) replaced by sprite.png, 2x\n"), std::string::npos)
      << d.printed;
  EXPECT_NE(d.printed.find("[textures] 4 replacement(s) in "), std::string::npos) << d.printed;
}

TEST_F(TextureModsScene, PacksAnswerBeforeTheList) {
  const PacksFolder packs;
  const Drawn d = draw_scene(folder(), "1", "1", false, &packs.packs);
  expect_golden(d, 1, "texture_mods_packs_scale1.png");
  const talvok::RgbaPicture clut8 = block_pattern(MODS_SIZE, MODS_SIZE, 1, 5);
  for (u32 y = 0; y < MODS_SIZE; ++y) {
    for (u32 x = 0; x < MODS_SIZE; ++x) {
      ASSERT_EQ(talvok::expand_color16(1, pixel(d, MODS_CLUT8_X + x, y)), clut8.pixels[y * MODS_SIZE + x]);
    }
  }
  for (const char* line :
       {"[texture mods] pack clut8: 1 texture(s), hash xxh64\n", "[texture mods] pack wide: 1 texture(s), hash xxh32\n",
        "[texture mods] clut8/clut8.png (32x32) for a 32x32 texture, drawn at 1x\n",
        "[texture mods] wide/w.png (40x20) for a 32x16 texture, drawn at 1x\n"}) {
    EXPECT_NE(d.printed.find(line), std::string::npos) << line << d.printed;
  }
  EXPECT_EQ(d.printed.find("by 00AF7B31D9813CCA.png"), std::string::npos) << "the list was not asked for it";
}

TEST_F(TextureModsScene, ACharacterPackAnswersOnlyForItsFightersTexture) {
  const CharacterPackFolder packs;
  const auto clut4_region_is = [](const Drawn& d, unsigned seed) {
    const talvok::RgbaPicture p = block_pattern(MODS_SIZE, MODS_SIZE, 1, seed);
    for (u32 y = 0; y < MODS_SIZE; ++y) {
      for (u32 x = 0; x < MODS_SIZE; ++x) {
        if (talvok::expand_color16(1, pixel(d, MODS_CLUT4_X + x, y)) != p.pixels[y * MODS_SIZE + x]) return false;
      }
    }
    return true;
  };
  talvok::reset_texture_catalog();
  const Drawn unowned = draw_scene(folder(), "1", "1", false, &packs.packs);
  ASSERT_EQ(unowned.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_TRUE(clut4_region_is(unowned, 3)) << "no owner: the list's picture";

  CharacterPackFolder::teach_catalog();
  const Drawn owned = draw_scene(folder(), "1", "1", false, &packs.packs);
  ASSERT_EQ(owned.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_TRUE(clut4_region_is(owned, 6)) << "owned by abc: the character pack's picture";
  EXPECT_NE(owned.printed.find("[texture mods] pack abc: 1 texture(s), hash xxh32, for abc\n"), std::string::npos)
      << owned.printed;
  EXPECT_NE(owned.printed.find("[texture mods] catalog: abc Color 1 chr/abc/0000.ttd:clut4 (1 owner(s)) key 00000000"),
            std::string::npos)
      << owned.printed;
  EXPECT_EQ(talvok::texture_catalog().entries.size(), 1u) << "only the palette texture of a known size";
  talvok::reset_texture_catalog();
}

// The fighter's texture exported once the catalog has met it, and the export copied into the
// packs folder: the pack's picture drawn for it is the texture itself, pixel for pixel; the
// picture edited at twice the size shows the edit.
TEST_F(TextureModsScene, AnExportCopiedIntoThePacksDrawsTheTextureItself) {
  test_support::TempDir packs;
  talvok::reset_texture_catalog();
  CharacterPackFolder::teach_catalog();
  ASSERT_EQ(draw_scene(folder(), "1", "1", false, &packs).stop_reason, test_support::kAllThreadsEnded);
  {
    test_support::ScopedEnvironment environment;
    environment.set("TALVOK_TEXTURE_PACKS_DIR", packs.path().c_str());
    talvok::reset_texture_packs();
    testing::internal::CaptureStdout();
    talvok::texture_packs_setup();
    int written = 0;
    const std::string message = talvok::export_costume_colors("abc", 0, 0, written);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(written, 1) << message;
    talvok::reset_texture_packs();
  }
  for (const auto& entry : fs::recursive_directory_iterator(packs.path() / "exports")) {
    if (entry.path().filename() == "textures.ini") {
      fs::copy(entry.path().parent_path(), packs.path() / "abc", fs::copy_options::recursive);
    }
  }
  fs::remove_all(packs.path() / "exports");
  const Drawn d = draw_scene(folder(), "1", "1", false, &packs);
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  for (u32 y = 0; y < MODS_SIZE; ++y) {
    for (u32 x = 0; x < MODS_SIZE; ++x) {
      ASSERT_EQ(pixel(d, MODS_CLUT4_X + x, y), mods_clut4_entry(mods_clut4_index(x, y)))
          << x << "," << y << ": the pack's picture, not the list's, and equal to the texture";
    }
  }
  EXPECT_NE(d.printed.find("[texture mods] pack abc: 1 texture(s), hash quick, for abc Color 1\n"), std::string::npos)
      << d.printed;

  // The exported picture edited: 2x blocks, which the texture shows one a texel.
  for (const auto& entry : fs::recursive_directory_iterator(packs.path() / "abc")) {
    if (entry.path().extension() == ".png") write_picture(entry.path(), block_pattern(MODS_SIZE, MODS_SIZE, 2, 8));
  }
  const Drawn edited = draw_scene(folder(), "1", "1", false, &packs);
  ASSERT_EQ(edited.stop_reason, test_support::kAllThreadsEnded);
  const talvok::RgbaPicture pattern = block_pattern(MODS_SIZE, MODS_SIZE, 1, 8);
  for (u32 y = 0; y < MODS_SIZE; ++y) {
    for (u32 x = 0; x < MODS_SIZE; ++x) {
      ASSERT_EQ(talvok::expand_color16(1, pixel(edited, MODS_CLUT4_X + x, y)), pattern.pixels[y * MODS_SIZE + x])
          << x << "," << y;
    }
  }
  talvok::reset_texture_catalog();
}

// An art file for the 8-bit CLUT texture, keyed by the hash of its indices: with the art on, the
// sprite and the 3D quad show the art's indices through the art's palette (colours that 5551
// keeps exactly), the frame is a light frame, and switching it off gives the game's bytes back.
// The frames with the art off, on, and on then off equal their goldens; so does Vulkan's native
// path, within a step.
TEST_F(TextureModsScene, TheAlternateArtShowsInPlaceOfThe8BitTexture) {
  test_support::TempDir art;
  std::vector<u8> game;
  for (unsigned y = 0; y < MODS_SIZE; ++y) {
    for (unsigned x = 0; x < MODS_SIZE; ++x) game.push_back(mods_clut8_index(x, y));
  }
  const auto art_index = [](u32 i) { return static_cast<u8>((i * 7 + i / 32) & 31); };
  const auto art_colour = [](u32 i) { return 0x8000u | (i & 31) | ((31 - (i & 31)) << 5) | (((i * 3) & 31) << 10); };
  std::string file = "VSQK";
  file += {static_cast<char>(MODS_SIZE), 0, static_cast<char>(MODS_SIZE), 0};
  const kelprun::u64 hash = talvok::fnv1a64(game.data(), game.size());
  for (int i = 0; i < 8; ++i) file += static_cast<char>(hash >> (8 * i));
  for (u32 i = 0; i < 256; ++i) {
    const u32 c = talvok::expand_color16(1, art_colour(i));
    for (int b = 0; b < 4; ++b) file += static_cast<char>(c >> (8 * b));
  }
  for (u32 i = 0; i < MODS_SIZE * MODS_SIZE; ++i) file += static_cast<char>(art_index(i));
  art.write_file("clut8_light.bin", file);

  const Drawn off = draw_scene(folder(), "1", "1");
  const fs::path art_folder = art.path();
  const Drawn on = draw_scene(folder(), "1", "1", false, nullptr, &art_folder);
  const Drawn off_again = draw_scene(folder(), "1", "1", false, nullptr, &art_folder, false);
  ASSERT_EQ(on.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_NE(on.printed.find("clut8_light"), std::string::npos) << on.printed;
  for (u32 y = 0; y < MODS_SIZE; ++y) {
    for (u32 x = 0; x < MODS_SIZE; ++x) {
      const u32 expected = art_colour(art_index(y * MODS_SIZE + x));
      ASSERT_EQ(pixel(on, MODS_CLUT8_X + x, y), expected) << x << "," << y;
      ASSERT_EQ(pixel(on, MODS_QUAD_X + x, y), expected) << x << "," << y << ": the 3D quad too";
      ASSERT_EQ(pixel(on, MODS_SPRITE_X + x, y), pixel(off, MODS_SPRITE_X + x, y)) << "other textures as they were";
    }
  }
  ASSERT_NE(on.art_place, 0u) << "the picture was found in guest memory";
  EXPECT_EQ(on.art_place_after_off, game) << "off: the game's bytes, byte for byte";
  expect_golden(off, 1);
  expect_golden(on, 1, "texture_mods_alt_art.png");
  expect_golden(off_again, 1);

  // Vulkan's native path on mesa's software device shows the same frames at render scale 3,
  // within a step left of the 3D quad (which it filters at the texture's own size).
  constexpr u32 kScale = 3;
  const Drawn on_scaled = draw_scene(folder(), "3", "1", false, nullptr, &art_folder);
  expect_golden(on_scaled, kScale, "texture_mods_alt_art_scale3.png");
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "Vulkan, the art on" : "Vulkan, the art on and off");
    const Drawn vulkan = draw_scene(folder(), "3", "1", true, nullptr, &art_folder, shown);
    ASSERT_EQ(vulkan.stop_reason, test_support::kAllThreadsEnded);
    EXPECT_EQ(vulkan.render_paths & 4u, 4u) << "Vulkan's own rasterizer drew the frame";
    const char* golden = shown ? "texture_mods_alt_art_scale3.png" : "texture_mods_scale3.png";
    EXPECT_EQ(test_support::rgba_near_golden_difference(drawn_pixels(vulkan, kScale), MODS_WIDTH * kScale,
                                                        MODS_HEIGHT * kScale, fs::path(TALVOK_MODS_GOLDENS) / golden,
                                                        std::nullopt, talvok::write_png_rgba, MODS_QUAD_X * kScale),
              "");
  }
}

// The scene's 4-bit CLUT texture owned by "abc" colour 1 in each of the four regions and by the
// HUD's effects: each region's export, all regions', and the HUD's write the folder and file
// names, a textures.ini of CR LF lines with its owner lines and the texture's key, and a PNG
// that libpng reads back as the decoded texels.
TEST_F(TextureModsScene, ExportsOfEveryRegionAndTheHudReadBackAsTheTexture) {
  test_support::TempDir packs;
  talvok::reset_texture_catalog();
  const char* const names[] = {"", "eyes", "coat", "blade", "flash"};
  for (int region = 1; region <= 4; ++region) {
    CharacterPackFolder::teach_catalog("chr/abc/000" + std::to_string(region) + ".ttd", names[region], "abc", 0,
                                       region, true);
  }
  CharacterPackFolder::teach_catalog("common/effect.ttd", "spark", "hud", -1, 1, true);
  ASSERT_EQ(draw_scene(folder(), "1", "1", false, &packs).stop_reason, test_support::kAllThreadsEnded);
  ASSERT_EQ(talvok::texture_catalog().entries.size(), 1u);
  const talvok::CatalogEntry& entry = talvok::texture_catalog().entries.begin()->second;
  const std::string key = talvok::format_pack_key(entry.address_part, entry.hash);
  const std::vector<u32> texels = mods_scene::clut4_texels();

  test_support::ScopedEnvironment environment;
  environment.set("TALVOK_TEXTURE_PACKS_DIR", packs.path().c_str());
  talvok::reset_texture_packs();
  testing::internal::CaptureStdout();
  talvok::texture_packs_setup();
  testing::internal::GetCapturedStdout();
  const auto read_back = [&](const fs::path& folder, const std::string& name, const std::string& owner_lines) {
    const std::string list = test_support::read_file(folder / "textures.ini");
    EXPECT_EQ(list.find("# ", 0), 0u) << list;
    const std::string tail = owner_lines + "\r\n[hashes]\r\n" + key + " = " + name + ".png\r\n";
    EXPECT_TRUE(list.ends_with(tail)) << list;
    EXPECT_NE(list.find("[options]\r\nversion = 1\r\nhash = quick\r\n"), std::string::npos) << list;
    for (std::size_t at = list.find('\n'); at != std::string::npos; at = list.find('\n', at + 1)) {
      ASSERT_EQ(list[at - 1], '\r') << "every line ends CR LF: " << list;
    }
    const auto picture = test_support::read_png_rgba(folder / (name + ".png"));
    ASSERT_TRUE(picture.has_value()) << folder / (name + ".png");
    EXPECT_EQ(picture->width, static_cast<int>(MODS_SIZE));
    EXPECT_EQ(picture->height, static_cast<int>(MODS_SIZE));
    ASSERT_EQ(picture->pixels.size(), texels.size() * 4);
    EXPECT_EQ(std::memcmp(picture->pixels.data(), texels.data(), picture->pixels.size()), 0) << "the decoded texels";
  };
  const std::string fighter_lines =
      "# Only for this fighter (TalvokNative; other readers leave these lines alone):\r\ncharacter = abc\r\n"
      "costume = 1\r\n";
  const fs::path costume = packs.path() / "exports" / "characters" / "abc" / "costume_1";
  const char* const folders[] = {"", "face", "outfit_body", "weapon", "guard_attack_vorkanth_fx"};
  for (int region = 0; region <= 4; ++region) {
    SCOPED_TRACE("region " + std::to_string(region));
    fs::remove_all(packs.path() / "exports");
    int written = 0;
    testing::internal::CaptureStdout();
    const std::string message = talvok::export_costume_colors("abc", 0, region, written);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(written, 1);
    const std::string shown = region == 0 ? "" : std::string(folders[region]) + "/";
    EXPECT_EQ(message, "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/" + shown);
    // All regions: the texture once, in its first owner's region.
    const int owner = region == 0 ? 1 : region;
    read_back(costume / folders[owner], names[owner], fighter_lines);
  }
  int written = 0;
  testing::internal::CaptureStdout();
  const std::string message = talvok::export_hud_textures(1, written);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(message, "EXPORTED 1 TEXTURE TO textures/exports/hud/battle_effects/");
  read_back(packs.path() / "exports" / "hud" / "battle_effects", "spark", "");
  talvok::reset_texture_packs();
  talvok::reset_texture_catalog();
}

TEST_F(TextureModsScene, RenderThreadsChangeNoPixel) {
  const Drawn one = draw_scene(folder(), "2", "1");
  const Drawn eight = draw_scene(folder(), "2", "8");
  EXPECT_EQ(drawn_rgba(one, 2), drawn_rgba(eight, 2));
}

// Vulkan's own rasterizer draws the replaced textures as software does (render scale 3, where
// the 3x picture lies 1:1 and the 2x sprite is magnified bilinear): every pixel the same or
// within one 5-bit step, but for at most one in 2000 where a texel boundary falls otherwise in
// floats. The 3D quad is left to the software goldens: Vulkan's native path filters a
// transformed draw's replacement at the texture's own size, so its blocks blur into each other.
TEST_F(TextureModsScene, VulkansNativePathDrawsTheReplacements) {
  constexpr u32 kScale = 3;
  const Drawn software = draw_scene(folder(), "3", "1");
  const Drawn vulkan = draw_scene(folder(), "3", "1", true);
  ASSERT_EQ(vulkan.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_EQ(vulkan.render_paths & 4u, 4u) << "Vulkan's own rasterizer drew the frame";
  EXPECT_EQ(talvok::vulkan_validation_errors(), 0u);
  int further = 0, pixels = 0;
  for (u32 y = 0; y < MODS_HEIGHT * kScale; ++y) {
    for (u32 x = 0; x < MODS_QUAD_X * kScale; ++x, ++pixels) {
      const u32 a = pixel(software, x, y), b = pixel(vulkan, x, y);
      for (int shift : {0, 5, 10}) {
        if (std::abs(static_cast<int>(a >> shift & 31) - static_cast<int>(b >> shift & 31)) > 1) {
          ++further;
          break;
        }
      }
    }
  }
  EXPECT_LE(further, pixels / 2000) << "pixels further than one 5-bit step";
  EXPECT_NE(vulkan.printed.find("replaced by sprite.png, 2x"), std::string::npos);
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
