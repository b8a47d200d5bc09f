// The texture decoder with the replacement list's hooks: a replaced entry takes the picture's
// size, scale and pixels and keeps the texture's content key; a pending reload empties the
// cache and every texture is looked up again; without hooks nothing but the decode happens; a
// banner texture (its key put in the table) takes its banner unless the list has a picture.
#include <filesystem>
#include <fstream>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_decode.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/mods/mod_text.h"
#include "talvok/reskin/reskin.h"
#include "talvok/texture_mods/install_texture_mods.h"
#include "fixed_advance_rasterizer.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/texture_mods/system_banners.h"
#include "texture_list_fixture.h"

namespace talvok::test {
namespace {

using kelprun::u32;

constexpr u32 kTexture = 0x08200000;

class TextureDecoderMods : public TextureListTest {
 protected:
  void SetUp() override {
    TextureListTest::SetUp();
    reset_gpu_state();
    auto& r = gpu_state().registers.ge_registers;
    r[GE_CMD_TEXTURE_ADDRESS0] = kTexture & 0xFFFFF0;
    r[GE_CMD_TEXTURE_WIDTH0] = (kTexture >> 8 & 0x0F0000) | 4;
    r[GE_CMD_TEXTURE_SIZE0] = 2 | 1 << 8;  // 4 x 2
    r[GE_CMD_TEXTURE_FORMAT] = 3;
    for (u32 i = 0; i < 8; ++i) rt.memory.store32(kTexture + 4 * i, 0xFF000000u | i * 0x10203u);
    for (u32 i = 0; i < 8; ++i) texels.push_back(0xFF000000u | i * 0x10203u);
  }
  void TearDown() override {
    reset_texture_mods_hooks();
    reset_gpu_state();
    TextureListTest::TearDown();
  }
  const TextureCacheEntry* decode() {
    decode_texture(rt);
    return gpu_state().texture.bound_texture;
  }

  kelprun::Runtime rt{0x2000000};
  std::vector<u32> texels;
};

TEST_F(TextureDecoderMods, WithoutHooksTheTextureIsOnlyDecoded) {
  const TextureCacheEntry* entry = decode();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->texels, texels);
  EXPECT_EQ(entry->content_key, 0u);
  EXPECT_EQ(entry->scale, 1);
}

TEST_F(TextureDecoderMods, AReplacedEntryTakesThePicture) {
  const kelprun::u64 key = texture_content_key(texels, 4, 2);
  const RgbaPicture picture = pattern(12, 6);
  write_picture(format_key16(key) + ".png", picture);
  install_texture_mods();
  const TextureCacheEntry* entry = nullptr;
  printed([&] { entry = decode(); });
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->content_key, key);
  EXPECT_EQ(entry->width, 12);
  EXPECT_EQ(entry->height, 6);
  EXPECT_EQ(entry->scale, 3);
  EXPECT_TRUE(entry->hd);
  EXPECT_EQ(entry->texels, picture.pixels);
  EXPECT_EQ(gpu_state().textures.hd_decodes, 1u);
}

// A texture decoded again after the cache was emptied keeps its key (kept by its cache key),
// and the same bytes under another CLUT or another content get their own.
TEST_F(TextureDecoderMods, KeysOutliveTheCacheAndFollowTheBytes) {
  write_picture(format_key16(1) + ".png", pattern(4, 2));  // a list, for another texture
  install_texture_mods();
  printed([&] { decode(); });
  EXPECT_EQ(gpu_state().textures.content_keys.size(), 1u);
  clear_texture_cache();
  const TextureCacheEntry* again = nullptr;
  printed([&] { again = decode(); });
  EXPECT_EQ(again->content_key, texture_content_key(texels, 4, 2));
  EXPECT_EQ(gpu_state().textures.decodes, 2u);
  rt.memory.store32(kTexture, 0x12345678u);
  texels[0] = 0x12345678u;
  clear_texture_cache();
  const TextureCacheEntry* changed = nullptr;
  printed([&] { changed = decode(); });
  EXPECT_EQ(changed->content_key, texture_content_key(texels, 4, 2));
  EXPECT_EQ(gpu_state().textures.content_keys.size(), 2u);
}

// The alternate art through the decoder: the CLUT8 picture found at its first decode, then
// shown and hidden by the switch; the GE's palette copy is read again when the art is shown.
TEST_F(TextureDecoderMods, TheAlternateArtChangesWhatIsDecoded) {
  constexpr u32 kClut = 0x08210000;
  auto& r = gpu_state().registers.ge_registers;
  r[GE_CMD_TEXTURE_WIDTH0] = (kTexture >> 8 & 0x0F0000) | 16;
  r[GE_CMD_TEXTURE_SIZE0] = 4 | 3 << 8;  // 16 x 8
  r[GE_CMD_TEXTURE_FORMAT] = 5;
  r[GE_CMD_CLUT_FORMAT] = 3 | 0xFF << 8;
  r[GE_CMD_CLUT_ADDRESS] = kClut & 0xFFFFF0;
  r[GE_CMD_CLUT_ADDRESS_UPPER] = (kClut >> 8) & 0x0F0000;
  std::vector<kelprun::u8> game(16 * 8);
  for (u32 i = 0; i < game.size(); ++i) rt.memory.store8(kTexture + i, game[i] = static_cast<kelprun::u8>(i));
  for (u32 i = 0; i < 256; ++i) rt.memory.store32(kClut + 4 * i, 0xFF000000u | i);
  gpu_state().statistics.clut_address = kClut;
  gpu_state().statistics.clut_bytes = 1024;
  std::string art = "VSQK";
  art += {16, 0, 8, 0};
  const kelprun::u64 hash = fnv1a64(game.data(), game.size());
  for (int i = 0; i < 8; ++i) art += static_cast<char>(hash >> (8 * i));
  for (u32 i = 0; i < 256; ++i) art += {static_cast<char>(i), 0x55, 0, static_cast<char>(0xFF)};
  for (u32 i = 0; i < game.size(); ++i) art += static_cast<char>(255 - i);
  std::filesystem::create_directories(folder() / "art");
  std::ofstream(folder() / "art" / "a.bin", std::ios::binary) << art;
  printed([&] { load_alt_art(folder() / "art"); });
  install_texture_mods();
  const auto decoded = [&] {
    clear_texture_cache();
    // The game loads the CLUT before it binds the texture.
    rt.memory.copy_out(kClut, std::span(gpu_state().addresses.clut.data(), 1024));
    const TextureCacheEntry* entry = nullptr;
    printed([&] { entry = decode(); });
    return entry->texels;
  };
  std::vector<u32> original, alternate;
  for (u32 i = 0; i < game.size(); ++i) {
    original.push_back(0xFF000000u | i);
    alternate.push_back(0xFF005500u | (255 - i));
  }
  EXPECT_EQ(decoded(), original);
  EXPECT_EQ(reskin_state().pictures.size(), 1u);
  EXPECT_EQ(reskin_state().found, 1u) << "found at its first decode";
  switch_reskin_art(rt, true);
  EXPECT_EQ(decoded(), alternate) << "the picture and its palette in guest memory";
  switch_reskin_art(rt, false);
  EXPECT_EQ(decoded(), original);
  printed([] { load_alt_art("/nonexistent"); });
}

TEST_F(TextureDecoderMods, APendingReloadLooksEveryTextureUpAgain) {
  install_texture_mods();
  printed([&] { decode(); });
  EXPECT_EQ(decode()->scale, 1);
  EXPECT_EQ(gpu_state().textures.decodes, 1u);
  // The picture comes later, and the reload finds it.
  write_picture(format_key16(texture_content_key(texels, 4, 2)) + ".png", pattern(8, 4));
  request_texture_reload();
  const TextureCacheEntry* entry = nullptr;
  const std::string log = printed([&] { entry = decode(); });
  EXPECT_EQ(gpu_state().textures.decodes, 2u) << "the cache was emptied";
  EXPECT_EQ(gpu_state().textures.entries.size(), 1u);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->scale, 2);
  EXPECT_NE(log.find("[textures] reloaded: 1 replacement(s) in "), std::string::npos) << log;
}

TEST_F(TextureDecoderMods, TexturesInADrawnFramebufferAreLeftAlone) {
  constexpr u32 kVideo = 0x04100000;
  auto& r = gpu_state().registers.ge_registers;
  r[GE_CMD_TEXTURE_ADDRESS0] = kVideo & 0xFFFFF0;
  r[GE_CMD_TEXTURE_WIDTH0] = (kVideo >> 8 & 0x0F0000) | 4;
  for (u32 i = 0; i < 8; ++i) rt.memory.store32(kVideo + 4 * i, 0xFF000000u | i * 0x10203u);
  write_picture(format_key16(texture_content_key(texels, 4, 2)) + ".png", pattern(4, 2));
  install_texture_mods();
  gpu_state().draw.render_target_ranges[0x04100010] = 64;  // overlaps the texture's last bytes
  printed([&] { EXPECT_EQ(decode()->content_key, 0u); });
  gpu_state().textures.entries.clear();
  gpu_state().draw.render_target_ranges = {{0x04100020, 64}};  // just past it
  printed([&] { EXPECT_NE(decode()->content_key, 0u); });
}

TEST_F(TextureDecoderMods, ABannerTextureTakesItsBannerAfterTheList) {
  environment().set("TALVOK_SYSTEM_BANNERS", nullptr);
  reset_system_banners();
  use_text_rasterizer(std::make_unique<talvok::testing::FixedAdvanceRasterizer>(std::set<std::string>{"Arial"}));
  auto& r = gpu_state().registers.ge_registers;
  r[GE_CMD_TEXTURE_WIDTH0] = (kTexture >> 8 & 0x0F0000) | 256;
  r[GE_CMD_TEXTURE_SIZE0] = 8 | 6 << 8;  // 256 x 64
  std::vector<u32> words;
  for (u32 i = 0; i < 256 * 64; ++i) {
    words.push_back(0xFF000000u | (i * 2654435761u >> 8));
    rt.memory.store32(kTexture + 4 * i, words.back());
  }
  const kelprun::u64 key = texture_content_key(words, 256, 64);
  system_banners().keys.save_words = key;
  install_texture_mods();
  const TextureCacheEntry* entry = nullptr;
  const std::string log = printed([&] { entry = decode(); });
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->content_key, key);
  EXPECT_EQ(entry->width, 2048);
  EXPECT_EQ(entry->scale, 8);
  EXPECT_TRUE(entry->hd);
  EXPECT_NE(log.find("[banners] the save screens' words made, 2048x512\n"), std::string::npos) << log;
  // A list picture for the same texture wins.
  write_picture(format_key16(key) + ".png", pattern(512, 128));
  request_texture_reload();
  printed([&] { entry = decode(); });
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->scale, 2);
  reset_system_banners();
  reset_canvas_text();
}

}  // namespace
}  // namespace talvok::test
