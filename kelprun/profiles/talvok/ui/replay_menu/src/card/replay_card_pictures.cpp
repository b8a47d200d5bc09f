/*
 * Makes the Replays card's pictures out of the title set and recognises them again among decoded
 * textures. replay_card_pictures pairs each maker with a slot number; when a maker succeeds, its
 * entry is decoded as the texture decoder would do it and the content key goes into the shared
 * table of replay_card_keys. is_replay_card_picture compares textures with that table, so a
 * picture is recognised only after it has been made.
 */
#include "talvok/replay_menu/replay_card_pictures.h"

#include <algorithm>

#include "talvok/disc/fpk.h"
#include "talvok/io/pack_reads.h"
#include "talvok/mods/rgba_picture.h"
#include "talvok/replay_menu/picture_entry.h"
#include "talvok/replay_menu/replay_card_label.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

constexpr const char* kTitlePackName = "fpack/2d/title/0000.fpk";
constexpr const char* kTitleSetName = "2d/title/1000.ttd";
constexpr i32 kCardSide = 256;  // the card art's frame, as the first card's "menu_chr01"
constexpr u8 kOpaque = 128;

// True means the offsets in `info` lie inside `out`, which the callers rely on when they index by
// them.
bool copy_checked(const std::vector<u8>& set, const std::string& name, std::vector<u8>& out, PictureEntryInfo& info) {
  return picture_bytes(set, name, out) && check_picture_entry(out, info);
}

// The first palette index whose stored colour is clear, or -1.
int clear_index(std::span<const u8> entry, const PictureEntryInfo& info) {
  for (int i = 0; i < 256; ++i) {
    // Colour 8, for example, is stored at position 16, so its alpha is byte 67 of the palette.
    if (entry[info.palette_offset + static_cast<std::size_t>(csm1_position(i)) * 4 + 3] == 0) return i;
  }
  return -1;
}

// Copies indices, not colours, so both pictures must already share a palette, and `out` must be
// 256 x 256. The crop stands on the frame's bottom edge: a 170 x 240 crop starts at row 16, column
// 19.
void place_crop(const std::vector<u8>& art, const PictureEntryInfo& art_info, std::vector<u8>& out,
                const PictureEntryInfo& out_info, const CardLook& look) {
  // A start beyond the picture is clamped to its edge, which leaves a width or height of 0 and so
  // no copy.
  const i32 x0 = std::clamp(look.art_x, 0, art_info.width);
  const i32 y0 = std::clamp(look.art_y, 0, art_info.height);
  const i32 n = std::min({look.art_width, art_info.width - x0, kCardSide});
  const i32 m = std::min({look.art_height, art_info.height - y0, kCardSide});
  if (n <= 0 || m <= 0) return;
  // Centred, then 24 pixels to the left; crops wider than 208 would get a negative column and
  // start at 0 instead.
  const i32 column = std::max(0, (kCardSide - n) / 2 - 24);
  for (i32 row = 0; row < m; ++row) {
    const u8* from = art.data() + art_info.pixel_offset + static_cast<std::size_t>(y0 + row) * art_info.width + x0;
    u8* to = out.data() + out_info.pixel_offset + static_cast<std::size_t>(kCardSide - m + row) * kCardSide + column;
    std::copy_n(from, n, to);
  }
}

// The texture decoder's view of an 8-bit picture: 0xAABBGGRR, alphas of 0..128 widened to 255.
std::vector<u32> decoded_pixels(std::span<const u8> entry, const PictureEntryInfo& info) {
  std::array<u32, 256> palette{};
  bool wide_alpha = false;
  // One alpha above 128 means the whole palette already uses 0 to 255. The stored order is fine
  // here, since only the presence of such a value counts.
  for (int i = 0; i < 256; ++i) wide_alpha |= entry[info.palette_offset + static_cast<std::size_t>(i) * 4 + 3] > kOpaque;
  for (int i = 0; i < 256; ++i) {
    const u8* c = entry.data() + info.palette_offset + static_cast<std::size_t>(csm1_position(i)) * 4;
    // 128 becomes 255 and 64 becomes 127.
    const u32 alpha = wide_alpha ? c[3] : std::min<u32>(255, (c[3] * 255u) >> 7);
    palette[i] = c[0] | (c[1] << 8) | (c[2] << 16) | (alpha << 24);
  }
  const std::size_t count = static_cast<std::size_t>(info.width) * info.height;
  std::vector<u32> pixels(count);
  for (std::size_t i = 0; i < count; ++i) pixels[i] = palette[entry[info.pixel_offset + i]];
  return pixels;
}

// The key is taken when the returned maker runs, not when the list is built, and a failed make
// leaves the slot as it was.
PictureMake logged(std::size_t index, PictureMake make) {
  return [index, make = std::move(make)](const std::vector<u8>& set, std::vector<u8>& out, std::string& message) {
    if (!make(set, out, message)) return false;
    replay_card_logged(index, out);
    return true;
  };
}

}  // namespace

bool replay_card_background(const std::vector<u8>& set, std::vector<u8>& out, std::string& message) {
  const CardLook& look = card_look();
  PictureEntryInfo info;
  if (!copy_checked(set, look.background, out, info)) {
    message = "no picture " + look.background + " of 256 colours";
    return false;
  }
  set_picture_name(out, "menu_bg_10");
  rotate_palette_hue(out, info, look.background_hue);
  return true;
}

bool replay_card_art(kelprun::Runtime& runtime, const std::vector<u8>& set, std::vector<u8>& out, std::string& message) {
  const CardLook& look = card_look();
  PictureEntryInfo info;
  // The size is required because the fill and place_crop below write 256 rows of 256 bytes.
  if (!copy_checked(set, "menu_chr01", out, info) || info.width != kCardSide || info.height != kCardSide) {
    message = "no menu_chr01 to make it like";
    return false;
  }
  const auto art_set = read_pack_entry(runtime, "disc0:/PSP_GAME/USRDIR/data/" + look.art_pack, look.art_table, message);
  if (!art_set) return false;
  std::vector<u8> art;
  PictureEntryInfo art_info;
  if (!copy_checked(*art_set, look.art_picture, art, art_info)) {
    message = look.art_table + " has no picture " + look.art_picture + " of 256 colours";
    return false;
  }
  // Both palettes are in stored order, so a plain copy lets the art's pixel indices keep their
  // meaning.
  std::copy_n(art.begin() + static_cast<std::ptrdiff_t>(art_info.palette_offset), kPaletteBytes,
              out.begin() + static_cast<std::ptrdiff_t>(info.palette_offset));
  // Must follow the palette copy: the clear index is the art's, not that of menu_chr01.
  const int clear = clear_index(out, info);
  if (clear < 0) {
    message = look.art_picture + " has no clear colour";
    return false;
  }
  // Wipes the model's own pixels, so whatever the crop does not cover is transparent.
  std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(info.pixel_offset), kCardSide * kCardSide, static_cast<u8>(clear));
  place_crop(art, art_info, out, info, look);
  set_picture_name(out, "menu_chr10");
  return true;
}

std::array<ReplayCardKey, kReplayCardPictures>& replay_card_keys() {
  static std::array<ReplayCardKey, kReplayCardPictures> keys{};
  return keys;
}

void replay_card_logged(std::size_t index, std::span<const u8> entry) {
  PictureEntryInfo info;
  // A bad index or entry leaves the table unchanged.
  if (index >= kReplayCardPictures || !check_picture_entry(entry, info)) return;
  const std::vector<u32> pixels = decoded_pixels(entry, info);
  replay_card_keys()[index] = {texture_content_key(pixels, info.width, info.height), info.width, info.height};
}

bool is_replay_card_picture(std::span<const u32> pixels, i32 width, i32 height) {
  for (const ReplayCardKey& card : replay_card_keys()) {
    const i32 w = card.width, h = card.height;
    // Skips slots not yet made, whose size is 0, and sizes that cannot match before any key is
    // computed. A 256 x 256 card admits sides of 256 to 512.
    if (w <= 0 || h <= 0 || width < w || width > 2 * w || height < h || height > 2 * h) continue;
    if (pixels.size() < static_cast<std::size_t>(width) * height) continue;
    // At equal width the card's rows lie back to back, so they can be keyed without a copy.
    if (width == w) {
      if (texture_content_key(pixels.first(static_cast<std::size_t>(w) * h), w, h) == card.key) return true;
      continue;
    }
    // In a wider texture the rows are `width` apart and must be packed first: at width 512, row 1
    // of a 256-wide card moves from 512 to 256.
    std::vector<u32> region(static_cast<std::size_t>(w) * h);
    for (i32 y = 0; y < h; ++y) {
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, w, region.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    if (texture_content_key(region, w, h) == card.key) return true;
  }
  return false;
}

std::vector<AppendedPicture> replay_card_pictures(kelprun::Runtime& runtime) {
  return {{kTitlePackName, kTitleSetName, "menu_bg_10", logged(0, replay_card_background)},
          {kTitlePackName, kTitleSetName, "menu_chr10",
           logged(1, [&runtime](const std::vector<u8>& set, std::vector<u8>& out, std::string& message) {
             // The maker holds the runtime by reference, so the runtime must outlive the returned
             // list.
             return replay_card_art(runtime, set, out, message);
           })},
          {kTitlePackName, kTitleSetName, "menu_mode_10",
           logged(2, [](const std::vector<u8>& set, std::vector<u8>& out, std::string& message) {
             return replay_card_mode_label(set, out, message);
           })}};
}

}  // namespace talvok
