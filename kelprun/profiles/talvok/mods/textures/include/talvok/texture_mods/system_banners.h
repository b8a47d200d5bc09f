#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kelprun/types.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok {

// The content keys of the game's textures the banners stand in for or are made from (the
// user's disc holds them; tests put their own scene's keys in their place).
struct BannerKeys {
  kelprun::u64 save_words = 0x4DECBE5D4D72434EULL;    // 256 x 64
  kelprun::u64 save_warning = 0x0420F6A0B535BD62ULL;  // 256 x 64
  kelprun::u64 network_bar = 0xB95CEF07E5C5A28BULL;   // 512 x 128
  kelprun::u64 bar_source = 0x6380171EB8D8F842ULL;    // 512 x 64
  kelprun::u64 glow_source = 0x67F51B01D14DE52DULL;   // 256 x 256
};

// English pictures in place of the words baked into the save screens' and network screens'
// textures, made once a run from the machine's fonts and the game's own textures.
struct SystemBannersState {
  BannerKeys keys;
  bool switch_read = false;
  bool on = true;
  std::vector<kelprun::u32> bar_source;   // 512 x 64, once seen
  std::vector<kelprun::u32> glow_source;  // 256 x 256, once seen
  std::unordered_map<kelprun::u64, RgbaPicture> made;  // empty: could not be drawn
};

SystemBannersState& system_banners();
void reset_system_banners();

// Whether a texture of this size may be a banner texture (asked before its content key).
bool banners_active(kelprun::i32 width, kelprun::i32 height);
// The banner for the texture, null for none.
const RgbaPicture* banner_picture(kelprun::u64 key, const kelprun::u32* pixels, kelprun::i32 width,
                                  kelprun::i32 height);
bool is_network_words_picture(kelprun::u64 key);
bool is_save_screen_picture(kelprun::u64 key);

// One text line of a banner: its middle at (x, y).
struct BannerLine {
  std::u16string text;
  float x = 0;
  float y = 0;
};
// White text in the banners' face (weight 600) as width x height coverage bytes; empty when
// no face of the three can be had.
std::vector<kelprun::u8> banner_text_picture(int width, int height, const std::vector<BannerLine>& lines, int size);
// One ASCII line as coverage, (length + 2) x size wide and 2 x size high.
std::vector<kelprun::u8> banner_word_picture(const std::string& text, int size, int& width, int& height);

// The three banners by themselves.
RgbaPicture save_words_banner();
RgbaPicture save_warning_banner(const kelprun::u32* pixels);
RgbaPicture network_bar_banner(const std::vector<kelprun::u32>& bar, const std::vector<kelprun::u32>& glow);

// Three passes of a row then column box average of 2 x radius + 1 values, edges repeated.
void box_blur(std::vector<float>& values, int width, int height, int radius);

}  // namespace talvok
